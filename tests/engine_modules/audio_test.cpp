// Audio players against the recording backend, and particle bursts, in game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"
#include "platform/audio.h"
#include "platform/particles.h"

namespace bistrova {
namespace {

// At 1000 samples a second the sample count is the length in milliseconds: 0.5 s gives 500 silent
// samples.
AudioClipPtr MakeClip(std::string name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sampleRate = 1000;
  c->samples.assign(static_cast<size_t>(seconds * 1000), 0.0f);
  return c;
}

// One line per backend call: "<time> <kind> <clip> loop=<0|1> vol=<v>".
std::vector<std::string> Calls(const RecordingAudioBackend& rec) {
  // Indexed by the numeric value of AudioCall::Kind, so the order must match that enum.
  static const char* kinds[] = {"Play", "Pause", "UnPause", "Stop", "SetVolume", "SetLoop"};
  std::vector<std::string> out;
  for (const AudioCall& c : rec.calls()) {
    // Only the short numeric parts go through this buffer. The clip name is appended to the
    // string, so a long one is not cut off.
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %s", c.time, kinds[static_cast<int>(c.kind)]);
    std::string s = line;
    if (c.kind == AudioCall::Kind::Play) s += " " + c.clip + " loop=" + (c.loop ? "1" : "0");
    // Volume is printed only for the kinds that carry it, which keeps the expected lists free of
    // noise.
    if (c.kind == AudioCall::Kind::Play || c.kind == AudioCall::Kind::SetVolume) {
      std::snprintf(line, sizeof line, " vol=%.1f", c.volume);
      s += line;
    }
    if (c.kind == AudioCall::Kind::SetLoop) s += c.loop ? " on" : " off";
    out.push_back(s);
  }
  return out;
}

// gtest builds a new fixture for each test, so every test starts with its own engine and an empty
// call record.
class AudioTest : public ::testing::Test {
 protected:
  AudioSource* MakeSource() { return GameObject::Create("player")->AddComponent<AudioSource>(); }
  // Dereferences the recording backend directly, so the engine must be running with that backend.
  RecordingAudioBackend& rec() { return *engine.GetModule<AudioModule>()->recording(); }
  Engine engine;
};

TEST_F(AudioTest, NewPlayCutsTheOldAndSettingsWhilePlayingReachTheBackend) {
  AudioSource* src = MakeSource();
  src->clip = MakeClip("point", 0.5f);
  src->Play();
  src->clip = MakeClip("coin", 0.5f);
  src->Play();  // the same frame: only the second is heard
  engine.RunFor(0.25f);
  src->clip = MakeClip("music", 2.0f);
  src->Play();
  // Changed after Play, so the Play line still says loop=0 and the change appears as a call of its
  // own.
  src->SetLoop(true);
  src->SetVolume(0.8f);
  src->SetVolume(7.0f);  // clamped
  engine.RunFor(0.25f);
  src->Stop();
  // No Stop stands between the plays: a new Play on the same voice replaces the old sound by
  // itself. The volume of 7.0 shows up as 1.0 because it is clamped before it reaches the backend.
  EXPECT_EQ(Calls(rec()), (std::vector<std::string>{"0.00 Play point loop=0 vol=1.0", "0.00 Play coin loop=0 vol=1.0",
                                                    "0.25 Play music loop=0 vol=1.0", "0.25 SetLoop on",
                                                    "0.25 SetVolume vol=0.8", "0.25 SetVolume vol=1.0", "0.50 Stop"}));
  for (const AudioCall& c : rec().calls()) EXPECT_EQ(c.voice, src->voice());
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ClipRunsItsLengthInGameTimeUnlessLooping) {
  AudioSource* once = MakeSource();
  once->clip = MakeClip("cut", 0.5f);
  AudioSource* loop = MakeSource();
  loop->clip = MakeClip("bgm", 0.5f);
  loop->SetLoop(true);
  once->Play();
  loop->Play();
  engine.RunFor(0.3f);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 0.3f, 0.02f);
  // At 0.6 s the single play has passed its 0.5 s end, while the looping one has wrapped to 0.6 -
  // 0.5 = 0.1.
  engine.RunFor(0.3f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_NEAR(loop->time(), 0.1f, 0.02f);  // wrapped
  once->SetVolume(0.5f);                   // after its end nothing restarts
  EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlaceAndPlayStartsOver) {
  AudioSource* src = MakeSource();
  src->clip = MakeClip("bgm", 1.0f);
  src->Play();
  engine.RunFor(0.4f);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  // The pause outlasts the 1.0 s clip, so a clock that kept running would have ended it.
  engine.RunFor(2.0f);
  EXPECT_NEAR(src->time(), 0.4f, 0.02f);
  src->UnPause();
  // Resumes from the held place: 0.4 + 0.3 = 0.7.
  engine.RunFor(0.3f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.7f, 0.02f);
  src->Play();
  EXPECT_NEAR(src->time(), 0.0f, 1e-6f);
  // Only the two Play calls count; UnPause resumes the voice without a new play.
  auto plays = rec().Plays(src->voice());
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(rec().calls()[1].kind, AudioCall::Kind::Pause);
  EXPECT_EQ(rec().calls()[2].kind, AudioCall::Kind::UnPause);
}

TEST_F(AudioTest, EmptyClipPlaysNothingAndADestroyedPlayerFallsSilent) {
  AudioSource* src = MakeSource();
  // No clip is set yet, so the call must not reach the backend at all.
  src->Play();
  EXPECT_TRUE(rec().calls().empty());
  src->clip = MakeClip("bgm", 5.0f);
  src->Play();
  Destroy(src->gameObject());
  // The stop is looked for after a frame, by which time the destruction must have taken effect.
  engine.Step(1 / 60.0f);
  // Asserted so that the index below stays within the list.
  ASSERT_EQ(rec().calls().size(), 2u);
  EXPECT_EQ(rec().calls()[1].kind, AudioCall::Kind::Stop);
}

TEST(ParticlesTest, BurstEndsAfterItsLifetimeUnlessLooping) {
  Engine engine;
  auto* burst = GameObject::Create("blow")->AddComponent<ParticleSystem>();
  burst->lifetime = 0.5f;
  // A negative time marks a system that has not been played.
  EXPECT_LT(burst->sinceStart(), 0);
  EXPECT_FALSE(burst->isPlaying());
  burst->Play();
  uint32_t firstSeed = burst->burstSeed();
  engine.RunFor(0.4f);
  EXPECT_TRUE(burst->isPlaying());
  engine.RunFor(0.2f);
  EXPECT_FALSE(burst->isPlaying());
  // The time since the start keeps counting after the burst has ended, here 0.4 + 0.2 past a
  // lifetime of 0.5.
  EXPECT_NEAR(burst->sinceStart(), 0.6, 0.02);
  burst->loop = true;
  burst->Play();
  // Each Play draws a different seed, so a repeated burst need not look the same.
  EXPECT_NE(burst->burstSeed(), firstSeed);
  // Six lifetimes long, so only looping can keep it playing.
  engine.RunFor(3.0f);
  EXPECT_TRUE(burst->isPlaying());
  burst->Stop();
  EXPECT_FALSE(burst->isPlaying());
  // Counts calls to Play, not the rounds of a loop.
  EXPECT_EQ(burst->playCount(), 2);
}

}  // namespace
}  // namespace bistrova
