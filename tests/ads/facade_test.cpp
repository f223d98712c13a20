// The network choice at start and the façade's routing of requests.
#include <cstdlib>

#include "ad_world.h"
#include "platform/application.h"

namespace bistrova::ad_testing {
namespace {

TEST(AdFacade, StartChoosesAdMobAndTheRootSurvivesSceneLoads) {
  // A rate other than 60 goes in first, so the 60 read further down must come from starting the
  // world or loading the scene, not from an earlier value.
  Application::SetTargetFrameRate(30);
  AdWorld world;
  world.EnterGame();

  ASSERT_TRUE(JudgeServerConnect::instance);
  JudgeServerConnect& judge = *JudgeServerConnect::instance;
  EXPECT_EQ(judge.useADType, ADType::Admob);
  EXPECT_TRUE(judge.google->activeSelf());
  EXPECT_FALSE(judge.pangle->activeSelf());
  EXPECT_EQ(judge.google->name, "admob");
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // Loaded in scene 0, still there in "Game" with both controllers' objects.
  EXPECT_EQ(judge.gameObject()->scene(), world.engine().persistentScene());
  // Just the chosen network's controller has registered itself; the static of the other one stays
  // empty.
  EXPECT_TRUE(AdManager::adInHere);
  EXPECT_FALSE(PangolinController::_pangolinController);
  EXPECT_TRUE(Middleware::adInhere);
  EXPECT_EQ(world.engine().callbackErrors(), 0);
}

TEST(AdFacade, PangleIsChosenOnlyByTheRunsSetting) {
  AdWorld world(Config(AdFill::Fill, AdNetworkChoice::Pangle));
  // No scene is entered here: the network is already settled when the world's constructor returns.
  JudgeServerConnect& judge = *JudgeServerConnect::instance;
  EXPECT_EQ(judge.useADType, ADType::Pangle);
  EXPECT_TRUE(judge.pangle->activeSelf());
  EXPECT_FALSE(judge.google->activeSelf());
  EXPECT_TRUE(PangolinController::_pangolinController);
  EXPECT_FALSE(AdManager::adInHere);
}

TEST(AdFacade, EnvironmentSelectsTheNetwork) {
  struct Case {
    const char* value;  // nullptr: unset
    AdNetworkChoice expected;
  };
  // Both spellings of Pangle are accepted, and an unknown name such as "facebook" falls back to
  // AdMob just as an unset variable does.
  const Case cases[] = {{nullptr, AdNetworkChoice::AdMob},
                        {"pangle", AdNetworkChoice::Pangle},
                        {"Pangle", AdNetworkChoice::Pangle},
                        {"admob", AdNetworkChoice::AdMob},
                        {"facebook", AdNetworkChoice::AdMob}};
  const char* saved = std::getenv("BISTROVA_AD_NETWORK");
  // The text is copied before the loop, because setenv and unsetenv may invalidate the pointer
  // getenv returned. Afterwards that pointer only tells whether the variable was set.
  std::string savedValue = saved ? saved : "";
  for (const Case& c : cases) {
    if (c.value)
      setenv("BISTROVA_AD_NETWORK", c.value, 1);
    else
      unsetenv("BISTROVA_AD_NETWORK");
    EXPECT_EQ(AdNetworkConfig::FromEnvironment().network, c.expected) << (c.value ? c.value : "unset");
  }
  if (saved)
    setenv("BISTROVA_AD_NETWORK", savedValue.c_str(), 1);
  else
    unsetenv("BISTROVA_AD_NETWORK");
}

TEST(AdFacade, NetworksOtherThanPangleAreServedByAdMob) {
  for (ADType type : {ADType::Facebook, ADType::Other}) {
    AdWorld world;
    JudgeServerConnect& judge = *JudgeServerConnect::instance;
    // AdMob's object is active from the start, so it is switched off first; otherwise the check
    // after SwitchAd would pass even if the call did nothing.
    judge.google->SetActive(false);
    judge.useADType = type;
    judge.SwitchAd();
    EXPECT_TRUE(judge.google->activeSelf());
    EXPECT_FALSE(judge.pangle->activeSelf());

    Middleware::adInhere->ShowRewardAd("Shop");
    EXPECT_EQ(AdManager::adInHere->adTag, "Shop");
    EXPECT_EQ(world.log.Count("谷歌奖励广告"), 1);
    EXPECT_EQ(world.log.Count("穿山甲奖励广告"), 0);
  }
}

TEST(AdFacade, RewardRequestWithTheAdMobObjectInactiveDoesNothing) {
  AdWorld world;
  world.Run(1.0f);  // an advert is ready
  // A marker the request would overwrite: reading it back unchanged shows the call stopped before
  // storing its tag.
  AdManager::adInHere->adTag = "before";
  JudgeServerConnect::instance->google->SetActive(false);
  // Lines from the start and the load go, so that a single line from the request fails the check.
  world.log.Clear();

  Middleware::adInhere->ShowRewardAd("Shop");
  world.Run(0.2f);
  EXPECT_EQ(AdManager::adInHere->adTag, "before");
  EXPECT_TRUE(world.log.lines().empty());
  EXPECT_EQ(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 0);
}

// With nothing loaded a request still hands over its tag and leaves its trace, and nothing
// else happens: no advert, the audio untouched, no reward.
TEST(AdFacade, RequestsWithNothingLoadedStoreTheTagAndLogTheirLine) {
  struct Case {
    AdNetworkChoice network;
    const char* rewardLine;
    const char* interstitialLine;
  };
  for (const Case& c : {Case{AdNetworkChoice::AdMob, "谷歌奖励广告", "谷歌插页广告"},
                        Case{AdNetworkChoice::Pangle, "穿山甲奖励广告", "穿山甲插页广告"}}) {
    AdWorld world(Config(AdFill::NoFill, c.network));
    world.EnterGame();
    world.Run(1.0f);

    Middleware::adInhere->ShowRewardAd("AdBtn");
    Middleware::adInhere->ShowInterstitialAd();
    // Each network keeps the tag in its own controller, and the other controller's static is
    // empty, so the one to read depends on the case.
    std::string tag = c.network == AdNetworkChoice::Pangle ? PangolinController::_pangolinController->rewardedAdType
                                                           : AdManager::adInHere->adTag;
    EXPECT_EQ(tag, "AdBtn");
    EXPECT_EQ(world.log.Count(c.rewardLine), 1);
    EXPECT_EQ(world.log.Count(c.interstitialLine), 1);
    // Long enough to take in Pangle's retry five seconds after a failed load, which must not
    // revive the old request.
    world.Run(6.0f);
    EXPECT_EQ(AdWorld::Overlay(), nullptr);
    EXPECT_EQ(world.audioStops, 0);
    EXPECT_TRUE(world.paid.empty());
  }
}

}  // namespace
}  // namespace bistrova::ad_testing
