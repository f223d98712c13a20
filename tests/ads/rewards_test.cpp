// A rewarded advert on either network, from the press of a reward button to the close.
#include "ad_world.h"

namespace bistrova::ad_testing {
namespace {

struct RewardCase {
  const char* name;
  AdNetworkChoice network;
  int button;        // which reward button is pressed
  float closeAfter;  // seconds the advert stays up
  bool pays;
};

class RewardedAdvert : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardedAdvert, PaysItsTagOnceWhenWatchedToTheEndAndNothingWhenClosedEarly) {
  const RewardCase& c = GetParam();
  AdWorld world(Config(AdFill::Fill, c.network));
  world.EnterGame();
  world.Run(1.5f);
  ASSERT_EQ(world.ButtonsLook(), AdWorld::Look::Ready);

  world.PressReward(c.button);
  ASSERT_NE(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 1);
  EXPECT_EQ(world.musicRestores, 0);
  // The overlay swallows taps meant for the game behind it, and outlives a scene load.
  world.PressReward(c.button);
  EXPECT_EQ(world.audioStops, 1);
  world.EnterGame();
  ASSERT_NE(AdWorld::Overlay(), nullptr);

  world.Run(c.closeAfter);
  world.TapOn(AdWorld::Find("AdOverlay/Close"));
  world.Run(3.0f);
  EXPECT_EQ(AdWorld::Overlay(), nullptr);

  if (c.pays) {
    ASSERT_EQ(world.paid.size(), 1u);
    EXPECT_EQ(world.paid[0].tag, kButtons[c.button].tag);
    EXPECT_EQ(world.paid[0].thread, world.networks().mainThreadId());
    EXPECT_EQ(world.musicRestores, 2);  // at the reward and at the close
  } else {
    EXPECT_TRUE(world.paid.empty());
    EXPECT_EQ(world.musicRestores, 1);
  }
  // A fresh advert is ready for the next press.
  EXPECT_EQ(world.ButtonsLook(), AdWorld::Look::Ready);
  EXPECT_EQ(world.engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, RewardedAdvert,
                         ::testing::Values(RewardCase{"AdMobSettleWatched", AdNetworkChoice::AdMob, 1, 5.5f, true},
                                           RewardCase{"AdMobShopClosedEarly", AdNetworkChoice::AdMob, 0, 2.0f, false},
                                           RewardCase{"PangleAdBtnWatched", AdNetworkChoice::Pangle, 2, 5.5f, true},
                                           RewardCase{"PangleSettleClosedEarly", AdNetworkChoice::Pangle, 1, 4.5f,
                                                      false}),
                         CaseName());

}  // namespace
}  // namespace bistrova::ad_testing
