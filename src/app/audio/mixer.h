#pragma once
// Software mixer behind the sound device. The game's main thread sends commands; the device
// thread calls Mix(). One mutex guards the voices; commands hold it only for a few assignments
// and Mix() never allocates, logs or frees, so neither side waits long.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/audio_backend.h"

namespace bistrova {

class Mixer : public AudioBackend {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kSampleRate = 48000;
  // A start fades in, and a cut, stop or pause fades out, over this many output frames:
  // jumping straight to or from a non-zero sample would click.
  static constexpr int kFadeFrames = 128;

  void Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) override;
  void Pause(uint64_t voice) override;
  void UnPause(uint64_t voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetLoop(uint64_t voice, bool loop) override;

  // The loudest sample the mix lets out (-1.2 dBFS): headroom for the device's own
  // conversions. Louder sums are turned down by the limiter, which then lets go again over
  // about kReleaseSeconds.
  static constexpr float kCeiling = 0.87f;
  static constexpr float kReleaseSeconds = 0.08f;

  // Writes frames * channels interleaved samples (overwriting out): the sum of all playing
  // voices, resampled to sampleRate, limited to kCeiling. Audio thread.
  void Mix(float* out, int frames, int channels = kChannels, int sampleRate = kSampleRate);

  // Makes the parts of streamed clips that playing voices will reach next, until every
  // voice's ring is full; returns how many were made. Not on the device thread: the front
  // end calls it often enough (every few tens of milliseconds) from a thread of its own.
  int FillStreams();

  // Snapshots for the front end and tests.
  bool IsPlaying(uint64_t voice) const;
  // Where the voice's clip stands, in seconds from its start; 0 for a voice that holds nothing.
  double Position(uint64_t voice) const;
  // Voices that hold a clip (playing or paused).
  std::size_t VoiceCount() const;

 private:
  struct Playback {
    AudioClipPtr clip;
    std::shared_ptr<SampleStream::Reader> stream;  // for a streamed clip, this voice's parts
    double frame = 0.0;                            // read position in clip frames
    bool loop = false;
    float volume = 1.0f;  // wanted
    float gain = 1.0f;    // applied; slides towards volume so a change does not click
  };
  struct Voice {
    Playback current;
    bool playing = false;
    bool paused = false;
    Playback fading;  // what was cut, stopped or paused, on its way out
    int fadeLeft = 0;
  };

  static void StartFade(Voice& v);
  // Adds frames of p into out, scaled by fade that moves by fadeStep each frame; returns
  // false once a non-looping clip has run out.
  static bool Render(Playback& p, float* out, int frames, int channels, int sampleRate, float fade, float fadeStep);
  void DropIdleVoices();  // main thread, with mutex_ held

  void Limit(float* out, int frames, int channels, int sampleRate);  // audio thread

  float limiterCut_ = 0.0f;  // 1 - the limiter's gain; audio thread only
  mutable std::mutex mutex_;
  std::unordered_map<uint64_t, Voice> voices_;
};

}  // namespace bistrova
