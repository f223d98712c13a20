#include "app/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/log.h"

namespace bistrova {
namespace {

// Chooses SDL's audio driver for one test and puts the caller's choice back afterwards.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (old_) {
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> old_;
};

AudioClipPtr Tone() {
  auto c = std::make_shared<AudioClip>();
  c->samples.assign(44100, 0.25f);
  return c;
}

TEST(SdlAudioDevice, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
  AudioDriver driver("no-such-driver");
  LogCapture log;
  std::unique_ptr<AudioBackend> out = OpenAudioOutput();
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text.rfind("no sound device: running silent (", 0), 0u) << log.lines()[0].text;
  EXPECT_EQ(dynamic_cast<SdlAudioDevice*>(out.get()), nullptr);
  // Every command is taken and quietly does nothing.
  out->Play(1, Tone(), true, 1.0f);
  out->SetVolume(1, 0.5f);
  out->SetLoop(1, false);
  out->Pause(1);
  out->UnPause(1);
  out->Stop(1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SdlAudioDevice, TheDevicePullsFromTheMixer) {
  // SDL's dummy driver runs the callback on its own thread at the real pace, as a sound
  // card would, without one.
  AudioDriver driver("dummy");
  std::string reason;
  std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(&reason);
  ASSERT_NE(device, nullptr) << reason;
  device->Play(1, Tone(), true, 1.0f);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device->mixer().Position(1) == 0.0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(device->mixer().Position(1), 0.0);
  EXPECT_TRUE(device->mixer().IsPlaying(1));
  device->Stop(1);
  EXPECT_FALSE(device->mixer().IsPlaying(1));
}

}  // namespace
}  // namespace bistrova
