#pragma once
// A long sound made a part at a time as it plays instead of held whole (the music is 1.7 MB
// as 16-bit samples). Each voice playing it reads from a small ring of its own: the part it
// is in and the next few, which another thread keeps made just ahead of it. Every part holds
// the very samples the whole piece has.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/lazy_buffer.h"

namespace bistrova {

class SampleStream : public std::enable_shared_from_this<SampleStream> {
 public:
  // Writes samples [first, first + count) of the piece into out. Never on the device thread.
  using Render = std::function<void(std::size_t first, std::size_t count, int16_t* out)>;
  static constexpr std::size_t kPart = 16384;  // 0.37 s at 44.1 kHz
  static constexpr int kRingParts = 4;         // the part being played and three ahead

  SampleStream(std::size_t length, Render render);

  std::size_t length() const { return length_; }
  // Makes the first part, which every voice starts from, if it is not made yet.
  void PrepareStart() const { start_.Get(); }
  bool StartReady() const { return start_.Ready(); }
  // Parts made so far (a run that plays nothing makes none).
  std::size_t partsMade() const { return partsMade_.load(std::memory_order_relaxed); }
  // The whole piece at once (tests and tools).
  std::vector<int16_t> All() const;

  class Reader;
  // A reader at the start of the piece, its first part in place (made now if need be). The
  // stream must be held by a shared_ptr: the reader keeps it alive.
  std::shared_ptr<Reader> NewReader() const;

 private:
  void RenderPart(std::size_t part, int16_t* out) const;
  std::size_t PartSize(std::size_t part) const;

  std::size_t length_;
  std::size_t parts_;
  Render render_;
  LazyBuffer<int16_t> start_;
  mutable std::atomic<std::size_t> partsMade_{0};
};

class SampleStream::Reader {
 public:
  explicit Reader(std::shared_ptr<const SampleStream> stream);
  // Where the voice now plays (index i of the piece): the ring is filled from its part on.
  void PlayingAt(int64_t i) {
    const int64_t part = i / static_cast<int64_t>(kPart);
    if (at_.load(std::memory_order_relaxed) != part) at_.store(part, std::memory_order_relaxed);
  }
  // The sample at index i of the piece (its part or the next); 0, and a miss counted, while
  // its part is not made. Device thread: never waits, allocates or frees.
  int16_t At(int64_t i);
  // Makes the first missing part of the ring ahead of where the reader is; false when none
  // is missing. Any thread but the device's, one at a time.
  bool FillOne();
  uint64_t misses() const { return misses_.load(std::memory_order_relaxed); }

 private:
  // A part's samples, rewritten while the device may look: it checks the part number before
  // and after reading (a sequence lock), so a sample half overwritten is never played.
  struct Slot {
    std::atomic<int64_t> part{-1};
    std::array<std::atomic<int16_t>, kPart> samples{};
  };
  std::shared_ptr<const SampleStream> stream_;  // the filling thread may outlast the voice
  std::unique_ptr<std::array<Slot, kRingParts>> slots_;
  std::vector<int16_t> scratch_;  // the filling thread's
  std::atomic<int64_t> at_{0};    // the part last read
  std::atomic<uint64_t> misses_{0};
};

}  // namespace bistrova
