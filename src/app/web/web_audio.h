#pragma once
// Sound in the browser: the desktop's Mixer pulled by a Web Audio node. Browsers keep audio
// suspended until the player first touches the page; until then the mixer is run and its
// output dropped, so sounds due before the first tap do not all play at once after it.
#include <memory>

#include "app/audio/mixer.h"
#include "platform/audio_backend.h"

namespace bistrova::web {

class WebAudioOutput final : public AudioBackend {
 public:
  // Creates the audio context (suspended until the first tap) and its pulling node.
  static std::unique_ptr<WebAudioOutput> Open();
  ~WebAudioOutput() override;

  void Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) override;
  void Pause(uint64_t voice) override;
  void UnPause(uint64_t voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetLoop(uint64_t voice, bool loop) override;

  // Once a frame: while the page's audio is not running, advances the mixer by dt unheard.
  void Idle(float dt);
  // The node's pull: frames of interleaved stereo at the page's rate into the shared buffer.
  float* Pull(int frames, int sampleRate);

 private:
  WebAudioOutput() = default;
  Mixer mixer_;
  std::unique_ptr<float[]> buffer_;
  int capacity_ = 0;
  double idleFrames_ = 0;
};

}  // namespace bistrova::web
