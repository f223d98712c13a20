#pragma once
// A named buffer of samples, mono or interleaved stereo, 32-bit float in [-1, 1].
#include <memory>
#include <string>
#include <vector>

namespace bistrova {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;
  float Length() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate * channels)
               : 0.0f;
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace bistrova
