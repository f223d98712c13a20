#pragma once
// A named buffer of samples, mono or interleaved stereo, 32-bit float in [-1, 1]. Sounds made
// in code are synthesised on first use of Samples(); their length is known before.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/lazy_buffer.h"

namespace bistrova {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;        // samples at hand
  LazyBuffer<float> synthesised;     // or these, made on first use
  std::size_t synthesisedCount = 0;  // ... and how many they will be

  const std::vector<float>& Samples() const { return synthesised ? synthesised.Get() : samples; }
  bool SamplesReady() const { return !synthesised || synthesised.Ready(); }
  std::size_t SampleCount() const { return synthesised ? synthesisedCount : samples.size(); }
  float Length() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<float>(SampleCount()) / static_cast<float>(sampleRate * channels)
               : 0.0f;
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bistrova
