#pragma once
// Where the engine's audio players send their sound. Headless runs record; the window
// front end mixes to the sound device. Each voice is one audio player: a new Play on a
// voice cuts whatever that voice was playing.
#include <cstdint>

#include "platform/audio_clip.h"

namespace bistrova {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts clip from its beginning on voice.
  virtual void Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) = 0;
  virtual void Pause(uint64_t voice) = 0;
  // Resumes a paused voice where it stood. The default only logs that this output cannot.
  virtual void UnPause(uint64_t voice);
  virtual void Stop(uint64_t voice) = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  virtual void SetLoop(uint64_t voice, bool loop) = 0;
};

}  // namespace bistrova
