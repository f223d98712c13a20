/*
 * Connects the mixer to SDL across three threads. Game commands are forwarded straight to the
 * mixer, SDL's audio thread pulls finished samples through Callback, and a filler thread keeps
 * streamed clips ahead of playback. Open starts the filler before it lets the device run, and the
 * destructor stops the filler before it closes the device. If Open fails, OpenAudioOutput
 * substitutes a backend whose commands do nothing.
 */
#include "app/audio/sdl_audio_device.h"

#include <SDL.h>

#include <chrono>

#include "platform/log.h"

namespace bistrova {
namespace {

// Lets callers send commands without testing for a missing device.
class SilentOutput final : public AudioBackend {
 public:
  void Play(uint64_t, AudioClipPtr, bool, float) override {}
  void Pause(uint64_t) override {}
  void UnPause(uint64_t) override {}
  void Stop(uint64_t) override {}
  void SetVolume(uint64_t, float) override {}
  void SetLoop(uint64_t, bool) override {}
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (reason) *reason = SDL_GetError();
    return nullptr;
  }
  // The constructor is private, so make_unique could not reach it.
  std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice());
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  // Stays valid after the return: moving the unique_ptr does not move the object, and copying is
  // deleted.
  want.userdata = self.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so Mix always sees
  // the format it was written for.
  self->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (self->device_ == 0) {
    if (reason) *reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Log::Info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(have.freq) + " Hz, " +
            std::to_string(have.channels) + " channels, " + std::to_string(have.samples) + " frames a buffer");
  self->filler_ = std::thread([device = self.get()] { device->FillStreams(); });
  // SDL opens a device paused; no callback runs until this call, when the object is fully set up.
  SDL_PauseAudioDevice(self->device_, 0);
  return self;
}

void SdlAudioDevice::FillStreams() {
  // A ring holds about a second ahead; a look every 20 ms keeps it far from running dry.
  constexpr auto kEvery = std::chrono::milliseconds(20);
  std::unique_lock hold(fillLock_);
  while (!stopFilling_) {
    // Filling may take a while, so the lock is released for it and the destructor can set the flag
    // meanwhile.
    hold.unlock();
    mixer_.FillStreams();
    hold.lock();
    fillWake_.wait_for(hold, kEvery, [this] { return stopFilling_; });
  }
}

SdlAudioDevice::~SdlAudioDevice() {
  if (filler_.joinable()) {
    {
      // Set under the lock, so the filler cannot miss the wake-up between testing the flag and
      // going to sleep.
      std::lock_guard hold(fillLock_);
      stopFilling_ = true;
    }
    fillWake_.notify_all();
    filler_.join();
  }
  // Closing waits for a running callback, so the mixer outlives every Mix call.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  // A stereo float frame is 8 bytes, so a buffer of 8192 bytes gives 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
  static_cast<SdlAudioDevice*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) {
  mixer_.Play(voice, std::move(clip), loop, volume);
}
void SdlAudioDevice::Pause(uint64_t voice) { mixer_.Pause(voice); }
void SdlAudioDevice::UnPause(uint64_t voice) { mixer_.UnPause(voice); }
void SdlAudioDevice::Stop(uint64_t voice) { mixer_.Stop(voice); }
void SdlAudioDevice::SetVolume(uint64_t voice, float volume) { mixer_.SetVolume(voice, volume); }
void SdlAudioDevice::SetLoop(uint64_t voice, bool loop) { mixer_.SetLoop(voice, loop); }

std::unique_ptr<AudioBackend> OpenAudioOutput() {
  std::string reason;
  if (auto device = SdlAudioDevice::Open(&reason)) return device;
  Log::Warning("no sound device: running silent (" + reason + ")");
  return std::make_unique<SilentOutput>();
}

}  // namespace bistrova
