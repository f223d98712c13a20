#pragma once
// The window front end's sound output: a Mixer pulled by the SDL audio device.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/audio/mixer.h"
#include "platform/audio_backend.h"

namespace bistrova {

class SdlAudioDevice final : public AudioBackend {
 public:
  static constexpr int kBufferFrames = 1024;

  // Opens the default output at 48 kHz stereo float and starts pulling from the mixer.
  // On failure returns nullptr and puts SDL's reason in *reason.
  static std::unique_ptr<SdlAudioDevice> Open(std::string* reason);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) override;
  void Pause(uint64_t voice) override;
  void UnPause(uint64_t voice) override;
  void Stop(uint64_t voice) override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetLoop(uint64_t voice, bool loop) override;

  const Mixer& mixer() const { return mixer_; }

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);

  // Keeps the streamed music made ahead of the voices playing it.
  void FillStreams();

  Mixer mixer_;
  uint32_t device_ = 0;
  std::mutex fillLock_;
  std::condition_variable fillWake_;
  bool stopFilling_ = false;
  std::thread filler_;
};

// The device-backed mixer, or, where no device can be opened (no sound card, CI), a backend
// that accepts every command and plays nothing, after one info line in the log.
std::unique_ptr<AudioBackend> OpenAudioOutput();

}  // namespace bistrova
