#pragma once
// A named buffer of samples, mono or interleaved stereo, in [-1, 1]: 32-bit floats when given,
// 16-bit when made in code. Those are synthesised on first use, or, for a long piece, a part
// at a time as it plays; their length is known before.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/lazy_buffer.h"
#include "platform/sample_stream.h"

namespace bistrova {

// 16 bits a sample are all a listener can hear of a game's sounds, at half the memory.
inline int16_t ToPcm16(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f) * 32767.0f));
}
inline float FromPcm16(int16_t v) { return static_cast<float>(v) * (1.0f / 32767.0f); }
inline std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(), [](float v) { return ToPcm16(v); });
  return out;
}

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;                    // samples at hand
  LazyBuffer<int16_t> synthesised;               // or these, made on first use
  std::size_t synthesisedCount = 0;              // ... and how many they will be
  std::shared_ptr<const SampleStream> streamed;  // or these, made as they play (mono)

  // Makes the samples now if they are made in code and not made yet (of a streamed piece,
  // its start).
  void Synthesise() const {
    if (synthesised) synthesised.Get();
    if (streamed) streamed->PrepareStart();
  }
  // A copy of the samples as floats, made now if need be (tests and tools).
  std::vector<float> SamplesAsFloat() const {
    if (!synthesised && !streamed) return samples;
    const std::vector<int16_t> whole = streamed ? streamed->All() : std::vector<int16_t>();
    const std::vector<int16_t>& pcm = streamed ? whole : synthesised.Get();
    std::vector<float> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](int16_t v) { return FromPcm16(v); });
    return out;
  }
  bool SamplesReady() const { return streamed ? streamed->StartReady() : !synthesised || synthesised.Ready(); }
  std::size_t SampleCount() const {
    return streamed ? streamed->length() : synthesised ? synthesisedCount : samples.size();
  }
  float Length() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<float>(SampleCount()) / static_cast<float>(sampleRate * channels)
               : 0.0f;
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bistrova
