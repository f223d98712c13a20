#pragma once
// Sound in the browser: the desktop's Mixer, heard through an AudioWorklet that reads a ring
// the game fills each frame (or, without shared memory, a ScriptProcessorNode's pull). Browsers keep audio
// suspended until the player first touches the page; until then the mixer is run and its
// output dropped, so sounds due before the first tap do not all play at once after it.
#include <atomic>
#include <cstdint>
#include <memory>

#include "app/audio/mixer.h"

namespace bistrova::web {

// Is the mixer: the game's audio commands go straight to it; only the pull is the page's.
class WebAudioOutput final : public Mixer {
 public:
  // Readies sound for the first tap, which creates the audio context and its pulling node.
  static std::unique_ptr<WebAudioOutput> Open();
  ~WebAudioOutput() override;

  // Once a frame: tops up the worklet's ring; while the page's audio is not running,
  // advances the mixer by dt unheard.
  void Idle(float dt);
  // Held (the page is hidden, or another tab plays): the audio context is suspended.
  void Suspend(bool held);
  // The node's pull: frames of interleaved stereo at the page's rate into the shared buffer.
  float* Pull(int frames, int sampleRate);

 private:
  WebAudioOutput();
  void FillRing(int sampleRate);
  // The worklet's ring: interleaved stereo, a power of two of frames; indices_ are the
  // frames written (by the game) and read (by the audio thread), both only moving on.
  static constexpr int kRingFrames = 8192;
  std::unique_ptr<float[]> ring_;
  std::atomic<int32_t> indices_[2] = {0, 0};
  std::unique_ptr<float[]> buffer_;
  int capacity_ = 0;
  double idleFrames_ = 0;
};

}  // namespace bistrova::web
