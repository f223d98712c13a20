/*
 * Plays small clips made in code on numbered voices, pulls the sound out through Mix and compares
 * frames with worked-out values or with a second mixer. Clip, Dc and Ramp make the inputs and Left
 * pulls the left channel. A voice moves on only as frames are pulled, so the number pulled is the
 * clock of the single-threaded tests. Starts, stops and volume changes are spread over kFade
 * frames, which is why exact comparisons wait until that many have gone by.
 */
#include "app/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace bistrova {
namespace {

constexpr int kRate = Mixer::kSampleRate;
constexpr int kFade = Mixer::kFadeFrames;

// Takes rate and channels as given, so a test can also build a clip that cannot be played. Samples
// are interleaved: four values with two channels make two frames.
AudioClipPtr Clip(std::vector<float> samples, int rate = kRate, int channels = 1) {
  auto c = std::make_shared<AudioClip>();
  c->name = "test";
  c->sampleRate = rate;
  c->channels = channels;
  c->samples = std::move(samples);
  return c;
}

AudioClipPtr Dc(float value, int frames, int rate = kRate) {
  return Clip(std::vector<float>(static_cast<std::size_t>(frames), value), rate);
}

// 0, 1/n, 2/n ...: every frame tells where it came from.
AudioClipPtr Ramp(int frames) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  // The step is 0.5 / frames, so the top stays below 0.5 and one voice keeps clear of the limiter:
  // sample 1000 of a 4096-frame ramp is 0.1220703125.
  for (int i = 0; i < frames; ++i) s[i] = 0.5f * static_cast<float>(i) / frames;
  return Clip(std::move(s));
}

// Left channel of a stereo mix, in blocks the size the device uses.
std::vector<float> Left(Mixer& mixer, int frames) {
  std::vector<float> left;
  std::vector<float> block(1024 * 2);
  while (static_cast<int>(left.size()) < frames) {
    // The last block is cut short, so exactly the asked number of frames is consumed: 2500 gives
    // 1024, 1024 and 452. Tests count clip positions on this.
    const int n = std::min(1024, frames - static_cast<int>(left.size()));
    mixer.Mix(block.data(), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(block[2 * i], block[2 * i + 1]) << "mono clips play on both channels";
      left.push_back(block[2 * i]);
    }
  }
  return left;
}

TEST(Mixer, CutStopAndPauseFadeTheOldSoundOutWithinTheFade) {
  enum class Action { PlayOther, Stop, Pause };
  for (Action action : {Action::PlayOther, Action::Stop, Action::Pause}) {
    SCOPED_TRACE(static_cast<int>(action));
    Mixer mixer;
    mixer.Play(1, Dc(0.5f, kRate), false, 1.0f);
    Left(mixer, kFade);
    float after = 0.0f;
    switch (action) {
      case Action::PlayOther:
        mixer.Play(1, Dc(-0.25f, kRate), false, 1.0f);
        after = -0.25f;
        break;
      case Action::Stop:
        mixer.Stop(1);
        break;
      case Action::Pause:
        mixer.Pause(1);
        break;
    }
    const std::vector<float> out = Left(mixer, 2 * kFade);
    // No jump at the cut: the first frame is still near the old level ...
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    // Holds for PlayOther as well: the old 0.5 fades down while the new -0.25 fades in, and both
    // pull the sum downwards.
    for (int i = 1; i < kFade; ++i) ASSERT_LE(out[i], out[i - 1]) << i;
    // ... and once the fade is over only the new state is heard.
    for (int i = kFade; i < 2 * kFade; ++i) ASSERT_EQ(out[i], after) << i;
  }
}

TEST(Mixer, StartsFadeInSoEvenAClipThatBeginsLoudDoesNotClick) {
  Mixer mixer;
  mixer.Play(1, Dc(0.5f, kRate), false, 1.0f);
  const std::vector<float> out = Left(mixer, kFade + 1);
  EXPECT_LT(out[0], 0.01f);
  for (int i = 1; i < kFade; ++i) ASSERT_GT(out[i], out[i - 1]) << i;
  EXPECT_EQ(out[kFade], 0.5f);
}

TEST(Mixer, LoopWrapsAndAOneShotEndsInSilence) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop);
    Mixer mixer;
    // A clip of two fades' length, pulled for two and a half passes, puts the seams at frames n
    // and 2n, past the fade-in. The looping voice must go straight from sample n - 1 to sample 0
    // there, with no new fade.
    const int n = 2 * kFade;
    const AudioClipPtr ramp = Ramp(n);
    mixer.Play(7, ramp, loop, 1.0f);
    const std::vector<float> out = Left(mixer, 5 * n / 2);
    for (int i = kFade; i < 5 * n / 2; ++i) {
      // Reads as (i < n || loop) ? sample : 0. At i = 2n + 3 the looping voice gives sample 3, the
      // one-shot exact silence.
      const float want = i < n || loop ? ramp->samples[i % n] : 0.0f;
      ASSERT_EQ(out[i], want) << i;
    }
    EXPECT_EQ(mixer.IsPlaying(7), loop);
    EXPECT_EQ(mixer.VoiceCount(), loop ? 1u : 0u);
  }
}

TEST(Mixer, SetLoopOnAPlayingVoiceDecidesWhatHappensAtTheEnd) {
  Mixer mixer;
  mixer.Play(1, Dc(0.5f, 100), false, 1.0f);
  mixer.SetLoop(1, true);
  EXPECT_EQ(Left(mixer, 300).back(), 0.5f);
  mixer.SetLoop(1, false);
  EXPECT_EQ(Left(mixer, 300).back(), 0.0f);
}

TEST(Mixer, VolumeScalesAndIsClampedToZeroOne) {
  struct Case {
    float volume, heard;
  };
  // Volumes outside the range act as its nearest end: 1.5 is heard as 1.0, giving 0.5, and -1.0 as
  // silence. Inside it they multiply, 0.5 * 0.25 = 0.125.
  for (const Case& c : {Case{1.0f, 0.5f}, Case{0.25f, 0.125f}, Case{0.0f, 0.0f}, Case{1.5f, 0.5f}, Case{-1.0f, 0.0f}}) {
    SCOPED_TRACE(c.volume);
    Mixer played, changed;
    played.Play(1, Dc(0.5f, kRate), true, c.volume);
    EXPECT_EQ(Left(played, kFade + 1).back(), c.heard);
    // Changed while playing, the volume glides there within the fade.
    changed.Play(1, Dc(0.5f, kRate), true, 0.6f);
    Left(changed, kFade);
    changed.SetVolume(1, c.volume);
    EXPECT_FLOAT_EQ(Left(changed, kFade + 1).back(), c.heard);
  }
}

TEST(Mixer, PauseHoldsThePositionAndALaterPlayStartsOver) {
  Mixer mixer;
  const AudioClipPtr ramp = Ramp(kRate);
  mixer.Play(3, ramp, false, 1.0f);
  Left(mixer, 1000);
  mixer.Pause(3);
  EXPECT_DOUBLE_EQ(mixer.Position(3), 1000.0 / kRate);
  EXPECT_FALSE(mixer.IsPlaying(3));
  EXPECT_EQ(Left(mixer, 2048).back(), 0.0f);
  EXPECT_DOUBLE_EQ(mixer.Position(3), 1000.0 / kRate);
  EXPECT_EQ(mixer.VoiceCount(), 1u) << "a paused voice keeps its clip";

  mixer.Play(3, ramp, false, 1.0f);
  const std::vector<float> out = Left(mixer, kFade + 10);
  for (int i = kFade; i < kFade + 10; ++i) EXPECT_EQ(out[i], ramp->samples[i]) << i;
}

TEST(Mixer, UnPauseResumesWhereThePauseLeftOff) {
  Mixer mixer;
  const AudioClipPtr ramp = Ramp(4096);
  mixer.UnPause(3);  // nothing to resume
  EXPECT_FALSE(mixer.IsPlaying(3));
  mixer.Play(3, ramp, false, 1.0f);
  Left(mixer, 1000);
  mixer.UnPause(3);  // not paused: carries on undisturbed
  // This read takes sample 1000, so the pause below holds at 1001, the index used from there on.
  EXPECT_EQ(Left(mixer, 1).back(), ramp->samples[1000]);
  mixer.Pause(3);
  Left(mixer, 2048);
  mixer.UnPause(3);
  EXPECT_TRUE(mixer.IsPlaying(3));
  const std::vector<float> out = Left(mixer, kFade + 10);
  EXPECT_LT(out[0], 0.05f * ramp->samples[1001]) << "resuming mid-clip fades in";
  // The faded frames use up clip time too: frame i is sample 1001 + i, so the fade-in does not
  // shift the clip. The tail played while fading out is not counted.
  for (int i = kFade; i < kFade + 10; ++i) EXPECT_EQ(out[i], ramp->samples[1001 + i]) << i;
}

TEST(Mixer, StopResetsThePosition) {
  Mixer mixer;
  mixer.Play(3, Ramp(kRate), false, 1.0f);
  Left(mixer, 1000);
  mixer.Stop(3);
  // Checked with no Mix in between: position and voice count are reset at the Stop itself, though
  // the old sound still has its fade-out to play.
  EXPECT_EQ(mixer.Position(3), 0.0);
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(Mixer, VoicesSumExactlyAndLoudSumsAreHeldUnderTheCeiling) {
  struct Case {
    std::vector<float> levels;
    float mix;
  };
  constexpr float kTop = Mixer::kCeiling;
  // Sums up to 0.85 pass unchanged, as in 0.5 - 0.125 + 0.25 = 0.625, while 0.5 + 0.5 = 1.0 is
  // brought down to the ceiling, and a large negative sum to its mirror.
  const std::vector<Case> cases = {
      {{0.25f, 0.125f}, 0.375f}, {{0.5f, -0.125f, 0.25f}, 0.625f}, {{0.5f, 0.35f}, 0.85f},
      {{0.5f, 0.5f}, kTop},      {{0.9f, 0.9f, 0.9f, 0.9f}, kTop}, {{-0.9f, -0.9f, -0.9f}, -kTop},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    for (std::size_t i = 0; i < c.levels.size(); ++i) mixer.Play(i, Dc(c.levels[i], kRate), true, 1.0f);
    const std::vector<float> out = Left(mixer, kFade + 1);
    for (float v : out) ASSERT_LE(std::fabs(v), kTop * 1.000001f) << c.levels.size();
    EXPECT_NEAR(out.back(), c.mix, 1e-6f) << c.levels.size();
  }
}

TEST(Mixer, AfterALoudMomentTheLimiterLetsGoAndLevelsPassExactlyAgain) {
  Mixer mixer;
  mixer.Play(1, Dc(0.4f, kRate), true, 1.0f);
  mixer.Play(2, Dc(0.9f, kRate / 10), false, 1.0f);  // a loud effect of 0.1 s over the music
  const std::vector<float> out = Left(mixer, 2 * kRate);
  const auto at = [&](double seconds) { return out[static_cast<std::size_t>(seconds * kRate)]; };
  EXPECT_NEAR(at(0.05), Mixer::kCeiling, 1e-6f);
  // The effect is over: the gain comes back up over the release, with no jump.
  EXPECT_LT(at(0.11), 0.4f);
  // Starts 1 ms after the effect's 0.1 s, and from there each frame may only rise, within
  // rounding, until the music is back at 0.4.
  for (std::size_t i = static_cast<std::size_t>(0.101 * kRate); i + 1 < out.size(); ++i)
    ASSERT_LE(out[i], out[i + 1] + 1e-6f) << i;
  EXPECT_FLOAT_EQ(at(1.9), 0.4f);
}

TEST(Mixer, StereoClipsKeepTheirSidesAndMonoOutputAveragesThem) {
  Mixer mixer;
  mixer.Play(1, Clip({0.5f, -0.25f, 0.5f, -0.25f}, kRate, 2), true, 1.0f);
  std::vector<float> stereo(2 * kFade + 2);
  mixer.Mix(stereo.data(), kFade + 1);
  EXPECT_EQ(stereo[2 * kFade], 0.5f);
  EXPECT_EQ(stereo[2 * kFade + 1], -0.25f);
  float mono[1];
  // The third argument of Mix asks for one channel, and the two sides are averaged: (0.5 - 0.25) /
  // 2 = 0.125.
  mixer.Mix(mono, 1, 1);
  EXPECT_EQ(mono[0], 0.125f);
}

TEST(Mixer, Resampling44100To48000KeepsDurationAndPitch) {
  // One second of a 441 Hz sine at 44100 Hz.
  std::vector<float> sine(44100);
  for (int i = 0; i < 44100; ++i)
    sine[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 441 * i / 44100.0));
  Mixer mixer;
  mixer.Play(1, Clip(sine, 44100), false, 1.0f);
  // Pulls past the expected end at 48000, so that the last sounding frame can be found. Were the
  // clip's rate ignored, it would end near 44100 and sound higher.
  const std::vector<float> out = Left(mixer, 50000);
  int last = 0, rises = 0;
  for (int i = 1; i < 50000; ++i) {
    if (out[i] != 0.0f) last = i;
    if (out[i - 1] < 0.0f && out[i] >= 0.0f) ++rises;
  }
  EXPECT_NEAR(last, 48000, 2);
  EXPECT_NEAR(rises, 441, 1);
  EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST(Mixer, AClipMadeInCodePlaysAsItsSamplesGivenAsFloats) {
  // Kept as 16 bits and made at the first play: the same sound as the floats it stands for.
  auto made = std::make_shared<AudioClip>();
  made->name = "made";
  made->sampleRate = 44100;
  made->synthesisedCount = 4410;
  made->synthesised = LazyBuffer<int16_t>([] {
    std::vector<float> s(4410);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * static_cast<float>(std::sin(0.05 * i));
    return ToPcm16(s);
  });
  Mixer fromPcm, fromFloats;
  fromPcm.Play(1, made, true, 0.8f);
  EXPECT_TRUE(made->SamplesReady()) << "made on the game's thread, never the device's";
  // Built from the clip's 16-bit values, not from the sine itself, so that the comparison is of
  // playback alone and not of rounding.
  fromFloats.Play(1, Clip(made->SamplesAsFloat(), 44100), true, 0.8f);
  const std::vector<float> a = Left(fromPcm, 9000), b = Left(fromFloats, 9000);
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
  // 0.05 * 40 = 2.0, so sample 40 is 0.6 * sin(2), allowed one 16-bit step of rounding.
  EXPECT_NEAR(made->SamplesAsFloat()[40], 0.6f * std::sin(2.0f), 1.0f / 32767);
}

TEST(Mixer, AStreamedClipPlaysAsTheWholePieceThroughItsLoopAndARestart) {
  // Two and a half parts, so the ring fills ahead, wraps at the loop and is left mid-piece.
  constexpr std::size_t kLength = SampleStream::kPart * 5 / 2;
  auto value = [](std::size_t i) { return static_cast<float>(0.5 * std::sin(0.013 * static_cast<double>(i))); };
  auto streamed = std::make_shared<AudioClip>();
  streamed->name = "streamed";
  streamed->sampleRate = 44100;
  streamed->streamed = std::make_shared<SampleStream>(kLength, [&](std::size_t first, std::size_t count, int16_t* out) {
    for (std::size_t i = 0; i < count; ++i) out[i] = ToPcm16(value(first + i));
  });
  std::vector<float> whole(kLength);
  // Through 16 bits and back, as the stream's parts go, or the exact comparison below would fail
  // on rounding.
  for (std::size_t i = 0; i < kLength; ++i) whole[i] = FromPcm16(ToPcm16(value(i)));
  EXPECT_EQ(streamed->SamplesAsFloat(), whole);

  Mixer fromParts, fromWhole;
  std::vector<float> a, b;
  // In device-sized blocks, the parts made between them as the device's helper thread would.
  auto mix = [&](int frames) {
    for (int done = 0; done < frames; done += 1024) {
      fromParts.FillStreams();
      for (float v : Left(fromParts, 1024)) a.push_back(v);
      for (float v : Left(fromWhole, 1024)) b.push_back(v);
    }
  };
  fromParts.Play(1, streamed, true, 0.8f);
  EXPECT_TRUE(streamed->SamplesReady()) << "its start made on the game's thread";
  fromWhole.Play(1, Clip(whole, 44100), true, 0.8f);
  mix(3 * static_cast<int>(kLength));  // round the loop more than twice
  // Started again mid-piece: the old voice fades out from its own parts.
  fromParts.Play(1, streamed, true, 0.8f);
  fromWhole.Play(1, Clip(whole, 44100), true, 0.8f);
  mix(kRate);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
  // Two silent outputs would match as well; the expected peak is 0.5 * 0.8 = 0.4.
  EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.3f);
  EXPECT_LT(streamed->streamed->partsMade(), 30u) << "made as it plays, a part at a time";
}

TEST(Mixer, EmptyOrBrokenClipsPlayNothingAndBrokenOnesAreLogged) {
  LogCapture log;
  Mixer mixer;
  mixer.Play(1, Dc(0.5f, kRate), true, 1.0f);
  // A null clip is no error and logs nothing, yet it ends what the voice was playing: the looping
  // 0.5 is gone in the checks below.
  mixer.Play(1, nullptr, true, 1.0f);
  EXPECT_TRUE(log.lines().empty());
  mixer.Play(2, Clip({0.5f, 0.5f}, 0), true, 1.0f);
  mixer.Play(3, Clip({}, kRate), true, 1.0f);
  mixer.Play(4, Clip({0.5f, 0.5f, 0.5f}, kRate, 3), true, 1.0f);
  // One line each for the zero rate, the clip with no samples and the three channels.
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(log.ContainsError("cannot be played"));
  EXPECT_EQ(Left(mixer, kFade + 1).back(), 0.0f);
  EXPECT_EQ(mixer.VoiceCount(), 0u);
}

// Commands from one thread while another mixes, as with the device; the sanitizer build
// is what makes this one bite.
TEST(Mixer, CommandsAndMixingMayRunOnDifferentThreads) {
  Mixer mixer;
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> block(256 * 2);
    while (!done) {
      mixer.Mix(block.data(), 256);
      // Five voices at 0.3 * 0.8 = 0.24 could add up to 1.2, so this bound rests on the limiter.
      for (float s : block) ASSERT_LE(std::fabs(s), 1.0f);
    }
  });
  // The counters 5 and 4 share no factor, so over 20 steps each voice number meets each command.
  // Stop reaches voices 1 to 5, and voice 5 is never played.
  for (int i = 0; i < 3000; ++i) {
    const uint64_t voice = static_cast<uint64_t>(i % 5);
    switch (i % 4) {
      case 0:
        mixer.Play(voice, Dc(0.3f, 64 + i % 300), i % 3 == 0, 0.8f);
        break;
      case 1:
        mixer.SetVolume(voice, 0.5f);
        break;
      case 2:
        mixer.Pause(voice);
        break;
      case 3:
        mixer.Stop(voice + 1);
        break;
    }
  }
  done = true;
  device.join();
}

}  // namespace
}  // namespace bistrova
