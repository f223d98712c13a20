#pragma once
// Sound in the browser: the desktop's Mixer pulled by a Web Audio node. Browsers keep audio
// suspended until the player first touches the page; until then the mixer is run and its
// output dropped, so sounds due before the first tap do not all play at once after it.
#include <memory>

#include "app/audio/mixer.h"

namespace bistrova::web {

// Is the mixer: the game's audio commands go straight to it; only the pull is the page's.
class WebAudioOutput final : public Mixer {
 public:
  // Readies sound for the first tap, which creates the audio context and its pulling node.
  static std::unique_ptr<WebAudioOutput> Open();
  ~WebAudioOutput() override;

  // Once a frame: while the page's audio is not running, advances the mixer by dt unheard.
  void Idle(float dt);
  // The node's pull: frames of interleaved stereo at the page's rate into the shared buffer.
  float* Pull(int frames, int sampleRate);

 private:
  WebAudioOutput() = default;
  std::unique_ptr<float[]> buffer_;
  int capacity_ = 0;
  double idleFrames_ = 0;
};

}  // namespace bistrova::web
