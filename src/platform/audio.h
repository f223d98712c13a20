#pragma once
// Audio players. Each AudioSource is one voice of the module's backend: a new Play on it
// cuts what it was playing. Headless runs use a RecordingAudioBackend that keeps every call
// with its game time; the window front end hands the module its device output.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/audio_clip.h"
#include "platform/behaviour.h"
#include "platform/engine.h"

namespace bistrova {

class AudioSource : public Behaviour {
 public:
  AudioSource();
  AudioClipPtr clip;  // what the next Play starts; changing it does not touch the sound playing

  // From the start of clip (nothing without a clip).
  void Play();
  void Pause();
  void UnPause();
  void Stop();

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]

  // False once a non-looping clip has run its length in game time.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // The clip the last Play started, while it plays or is paused; null once stopped.
  const AudioClipPtr& heldClip() const { return playing_; }
  // Seconds into the clip that plays (wraps when looping).
  float time() const;
  uint64_t voice() const { return voice_; }

 protected:
  void OnDisable() override;
  void OnDetached() override;

 private:
  double Elapsed() const;
  uint64_t voice_;
  bool loop_ = false;
  float volume_ = 1.0f;
  AudioClipPtr playing_;  // the clip the voice was given
  bool started_ = false;  // Play called and not stopped
  bool paused_ = false;
  double playStart_ = 0;  // game time of Play, moved on by pauses
  double pausedAt_ = 0;
};

// One call that reached the backend.
struct AudioCall {
  enum class Kind { Play, Pause, UnPause, Stop, SetVolume, SetLoop };
  double time = 0;  // game time
  Kind kind = Kind::Play;
  uint64_t voice = 0;
  std::string clip;  // Play: the clip's name
  bool loop = false;
  float volume = 1.0f;
};

// Plays nothing; remembers every call (tests assert on it).
class RecordingAudioBackend : public AudioBackend {
 public:
  void Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) override;
  void Pause(uint64_t voice) override;
  void UnPause(uint64_t voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetLoop(uint64_t voice, bool loop) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  // Plays in order, optionally of one voice only.
  std::vector<AudioCall> Plays(uint64_t voice = 0) const;
  void Clear() { calls_.clear(); }
  // Keeps only the newest calls so soak runs stay small.
  size_t maxCalls = 100000;

 private:
  void Record(AudioCall call);
  std::vector<AudioCall> calls_;
};

class AudioModule : public EngineModule {
 public:
  AudioModule();
  ~AudioModule() override;
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recording backend when that is what plays (headless), else null.
  RecordingAudioBackend* recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }
  // Module of the current engine, or null.
  static AudioModule* Get();

 private:
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace bistrova
