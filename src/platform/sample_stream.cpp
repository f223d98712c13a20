/*
 * Cuts a long piece into parts of kPart samples and renders them on demand. A new reader copies
 * the shared first part so that a voice can start at once. After that PlayingAt moves its
 * position, FillOne renders parts ahead of it and At reads them on the device thread. Part p lives
 * in slot p % kRingParts, and the slot's part number tells At whether the samples are usable.
 */
#include "platform/sample_stream.h"

#include <algorithm>
#include <utility>

namespace bistrova {

SampleStream::SampleStream(std::size_t length, Render render)
    : length_(length), parts_((length + kPart - 1) / kPart), render_(std::move(render)), start_([this] {
        std::vector<int16_t> start(PartSize(0));
        RenderPart(0, start.data());
        return start;
      }) {}

// The last part may be short: 40000 samples make parts of 16384, 16384 and 7232.
std::size_t SampleStream::PartSize(std::size_t part) const {
  return part < parts_ ? std::min(kPart, length_ - part * kPart) : 0;
}

void SampleStream::RenderPart(std::size_t part, int16_t* out) const {
  render_(part * kPart, PartSize(part), out);
  partsMade_.fetch_add(1, std::memory_order_relaxed);
}

std::vector<int16_t> SampleStream::All() const {
  std::vector<int16_t> all(length_);
  for (std::size_t p = 0; p < parts_; ++p) RenderPart(p, all.data() + p * kPart);
  return all;
}

std::shared_ptr<SampleStream::Reader> SampleStream::NewReader() const {
  return std::make_shared<Reader>(shared_from_this());
}

SampleStream::Reader::Reader(std::shared_ptr<const SampleStream> stream)
    : stream_(std::move(stream)), slots_(std::make_unique<std::array<Slot, kRingParts>>()), scratch_(kPart) {
  if (stream_->parts_ == 0) return;
  const std::vector<int16_t>& start = stream_->start_.Get();
  Slot& slot = (*slots_)[0];
  for (std::size_t i = 0; i < start.size(); ++i) slot.samples[i].store(start[i], std::memory_order_relaxed);
  slot.part.store(0, std::memory_order_release);
}

int16_t SampleStream::Reader::At(int64_t i) {
  const int64_t part = i / static_cast<int64_t>(kPart);
  Slot& slot = (*slots_)[static_cast<std::size_t>(part % kRingParts)];
  if (slot.part.load(std::memory_order_acquire) == part) {
    const int16_t v =
        slot.samples[static_cast<std::size_t>(i % static_cast<int64_t>(kPart))].load(std::memory_order_relaxed);
    // Keeps the second check after the sample read; if the slot was being rewritten, the check
    // fails and the read counts as a miss.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.part.load(std::memory_order_relaxed) == part) return v;
  }
  misses_.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

bool SampleStream::Reader::FillOne() {
  const auto parts = static_cast<int64_t>(stream_->parts_);
  if (parts == 0) return false;
  const int64_t at = at_.load(std::memory_order_relaxed);
  // With 5 parts and the reader in part 3, parts 3 and 4 take slots 3 and 0; part 0 also maps to
  // slot 0, so the search stops there.
  std::array<bool, kRingParts> claimed{};
  for (int k = 0; k < kRingParts; ++k) {
    const int64_t part = (at + k) % parts;  // a looping piece wraps to its start
    const auto index = static_cast<std::size_t>(part % kRingParts);
    // Never over a part nearer the reader (a piece of few parts, or parts that do not
    // divide evenly into the ring at the wrap).
    if (claimed[index]) return false;
    claimed[index] = true;
    Slot& slot = (*slots_)[index];
    if (slot.part.load(std::memory_order_relaxed) == part) continue;
    const std::size_t n = stream_->PartSize(static_cast<std::size_t>(part));
    // Rendering into scratch_ first keeps the slot's old part readable until the short copy below.
    stream_->RenderPart(static_cast<std::size_t>(part), scratch_.data());
    // Must come before the sample stores: a reader that sees a new sample then also sees the part
    // number changed.
    slot.part.store(-1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    for (std::size_t i = 0; i < n; ++i) slot.samples[i].store(scratch_[i], std::memory_order_relaxed);
    slot.part.store(part, std::memory_order_release);
    return true;
  }
  return false;
}

}  // namespace bistrova
