// The game's sound-effect player heard through the front end's mixer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/audio/mixer.h"
#include "support/game_fixture.h"

namespace bistrova::testing {
namespace {

TEST(GameEffects, TwoEffectsInOneFrameOnlyTheSecondIsHeard) {
  MiniGame game;
  GameData saved = testing_support::FirstRunRecord();
  saved.music = 1;
  saved.sound = 0;
  game.Boot(saved);
  auto owned = std::make_unique<Mixer>();
  Mixer& heard = *owned;
  game.engine().GetModule<AudioModule>()->SetBackend(std::move(owned));
  SoundManager& effects = *SoundManager::SoundInhere;
  effects.PlayPointSound();
  effects.PlayCutFoodSound();
  game.Run(kFrame);

  Mixer alone;
  alone.Play(1, effects.cutFood, false, 1.0f);
  constexpr int kFrames = 4096;
  std::vector<float> a(kFrames * Mixer::kChannels), b(a.size());
  heard.Mix(a.data(), kFrames);
  alone.Mix(b.data(), kFrames);
  EXPECT_EQ(heard.VoiceCount(), 1u);
  // Past the short fade-out of the cut sound, the output is the second effect alone.
  for (size_t i = Mixer::kFadeFrames * Mixer::kChannels; i < a.size(); ++i) ASSERT_FLOAT_EQ(a[i], b[i]) << i;
}

}  // namespace
}  // namespace bistrova::testing
