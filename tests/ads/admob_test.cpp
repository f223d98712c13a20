// The AdMob controller driven through the frame loop and the pointer.
#include "ad_world.h"

namespace bistrova::ad_testing {
namespace {

using Look = AdWorld::Look;

TEST(AdMob, RewardButtonsFollowTheRewardedAdvertOnceASecond) {
  AdWorld world;  // loads answer 0.5 s after the request
  world.EnterGame();
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  EXPECT_TRUE(world.RunUntil([] { return AdManager::adInHere->IsAllRewardLoaded(); }, 1.0f));
  double loadedAt = world.now();
  EXPECT_TRUE(world.RunUntil([&] { return world.ButtonsLook() == Look::Ready; }, 1.0f));
  EXPECT_LE(world.now() - loadedAt, 1.0 + 1e-6);

  world.PressReward(2);
  ASSERT_NE(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 1);
  double shownAt = world.now();
  EXPECT_TRUE(world.RunUntil([&] { return world.ButtonsLook() == Look::Loading; }, 1.0f));
  EXPECT_LE(world.now() - shownAt, 1.0 + 1e-6);
  // Nothing new is requested before the reward or the close.
  world.Run(4.0f);
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  world.TapOn(AdWorld::Find("AdOverlay/Close"));
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  EXPECT_TRUE(world.RunUntil([&] { return world.ButtonsLook() == Look::Ready; }, 2.0f));
}

TEST(AdMob, SpinnerTurnsTwoDegreesAFrame) {
  AdWorld world;
  world.EnterGame();
  GameObject* spinner = world.Button(0)->FindChild("AdLoad");
  world.engine().Step(AdWorld::kFrame);
  float before = spinner->localEulerAngles().z;
  world.engine().Step(AdWorld::kFrame);
  EXPECT_NEAR(spinner->localEulerAngles().z - before, 2.0f, 1e-3f);
  world.engine().Step(1.0f / 30);  // a fixed step per frame, whatever its length
  EXPECT_NEAR(spinner->localEulerAngles().z - before, 4.0f, 1e-3f);
}

// A failed load waits 5, 10, 20, 40 s, then a minute each time before it is tried again;
// one wait at a time; a new scene starts the waits from 5 s again.
TEST(AdMob, AFailedRewardedLoadIsRetriedAfterGrowingWaitsForAsLongAsItFails) {
  AdWorld world(Config(AdFill::NoFill));
  world.EnterGame();
  AdManager& admob = *AdManager::adInHere;
  // Loads answer 0.5 s after the request; the first fails at about 0.5 s.
  double failedAt = 0.5;
  int retries = 0;
  for (float wait : {5.0f, 10.0f, 20.0f, 40.0f, 60.0f, 60.0f}) {
    SCOPED_TRACE("retry " + std::to_string(retries + 1));
    world.RunUntilTime(failedAt + wait - 0.1);
    EXPECT_EQ(admob.rewardRetries(), retries);
    EXPECT_TRUE(admob.IsInvoking("FailedRewardRequest"));
    world.RunUntilTime(failedAt + wait + 0.1);
    EXPECT_EQ(admob.rewardRetries(), ++retries);
    EXPECT_EQ(world.ButtonsLook(), Look::Loading);
    failedAt += wait + 0.5;
  }
  // A new scene while a retry waits: the next try comes 5 s after it.
  world.RunUntilTime(failedAt + 10);
  world.EnterGame();
  const double entered = world.now();
  EXPECT_EQ(admob.rewardRetries(), 0);
  world.networks().SetFill(AdFill::Fill);
  world.RunUntilTime(entered + 4.9);
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  EXPECT_TRUE(world.RunUntil([&] { return world.ButtonsLook() == Look::Ready; }, 1.0f));
  EXPECT_FALSE(admob.IsInvoking("FailedRewardRequest"));
  EXPECT_EQ(world.engine().callbackErrors(), 0);
}

TEST(AdMob, ASuccessStartsTheRetryWaitsAfreshAndTheButtonsFollowAtOnce) {
  AdWorld world(Config(AdFill::NoFill));
  world.EnterGame();
  AdManager& admob = *AdManager::adInHere;
  world.RunUntilTime(6.2);  // failed at 0.5 and at 6.0
  ASSERT_EQ(admob.rewardRetries(), 1);
  world.networks().SetFill(AdFill::Fill);
  // The second retry (10 s after the second failure) loads.
  EXPECT_TRUE(world.RunUntil([&] { return admob.isRewardReady(); }, 11.0f));
  EXPECT_EQ(world.ButtonsLook(), Look::Ready) << "in the same frame as the load";
  EXPECT_EQ(admob.rewardRetries(), 0);
  EXPECT_FALSE(admob.IsInvoking("FailedRewardRequest"));

  // Shown: the buttons wait at once. Its two fresh requests fail; the retry comes 5 s on.
  world.networks().SetFill(AdFill::NoFill);
  world.PressReward(1);
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  ASSERT_NE(AdWorld::Overlay(), nullptr);
  world.Run(0.2f);
  world.TapOn(AdWorld::Find("AdOverlay/Close"));
  const double closed = world.now();
  world.RunUntilTime(closed + 0.6);
  EXPECT_TRUE(admob.IsInvoking("FailedRewardRequest"));
  world.networks().SetFill(AdFill::Fill);
  world.RunUntilTime(closed + 5.0);
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  EXPECT_TRUE(world.RunUntil([&] { return world.ButtonsLook() == Look::Ready; }, 1.5f));
  EXPECT_TRUE(world.paid.empty()) << "closed early, nothing earned";
}

// A watched advert requests a fresh one at the reward and another at the close. If the
// first of them loads and the one held after the close fails, the buttons must not offer
// an advert that cannot be shown, and the failure is retried.
TEST(AdMob, OnlyTheHeldRewardedAdvertMakesTheButtonsReady) {
  struct Case {
    const char* name;
    float closeAfterReward;  // the close requests the advert that will fail
    float networkDropsAt;    // after the reward; the advert requested then loads before
  };
  for (const Case& c : {Case{"closed after the fresh advert loaded", 1.0f, 0.8f},
                        Case{"closed while the fresh advert was loading", 0.2f, 0.55f}}) {
    SCOPED_TRACE(c.name);
    AdWorld world;
    world.EnterGame();
    world.RunUntil([&] { return world.ButtonsLook() == Look::Ready; }, 2.0f);
    world.PressReward(0);
    ASSERT_TRUE(world.RunUntil([&] { return !world.paid.empty(); }, 6.0f));
    double rewardAt = world.now();
    world.RunUntilTime(rewardAt + std::min(c.closeAfterReward, c.networkDropsAt));
    if (c.closeAfterReward < c.networkDropsAt) {
      world.TapOn(AdWorld::Find("AdOverlay/Close"));
      world.RunUntilTime(rewardAt + c.networkDropsAt);
      world.networks().SetFill(AdFill::NoFill);
    } else {
      world.networks().SetFill(AdFill::NoFill);
      world.RunUntilTime(rewardAt + c.closeAfterReward);
      world.TapOn(AdWorld::Find("AdOverlay/Close"));
    }
    world.Run(2.0f);
    EXPECT_FALSE(AdManager::adInHere->IsAllRewardLoaded());
    EXPECT_EQ(world.ButtonsLook(), Look::Loading);
    world.networks().SetFill(AdFill::Fill);
    EXPECT_TRUE(world.RunUntil([&] { return world.ButtonsLook() == Look::Ready; }, 5.0f));
    EXPECT_TRUE(AdManager::adInHere->IsAllRewardLoaded());
  }
}

TEST(AdMob, TheInterstitialIsLoadedAgainAfterItIsShownOrFails) {
  AdWorld world;
  world.EnterGame();
  world.Run(1.0f);
  Middleware::adInhere->ShowInterstitialAd();
  world.engine().Step(AdWorld::kFrame);
  ASSERT_NE(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 1);
  // It can be closed only once its countdown has ended.
  EXPECT_EQ(AdWorld::Find("AdOverlay/Close"), nullptr);
  world.Run(3.1f);
  world.TapOn(AdWorld::Find("AdOverlay/Close"));
  world.Run(0.1f);
  EXPECT_EQ(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.musicRestores, 1);

  // The next one was asked for at the close; this time its load fails, and is tried again.
  world.networks().SetFill(AdFill::NoFill);
  world.Run(1.0f);
  Middleware::adInhere->ShowInterstitialAd();
  world.Run(0.5f);
  EXPECT_EQ(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 1);
  EXPECT_TRUE(AdManager::adInHere->IsInvoking("FailedInterstitialRequest"));
  world.networks().SetFill(AdFill::Fill);
  world.Run(5.0f);
  Middleware::adInhere->ShowInterstitialAd();
  world.engine().Step(AdWorld::kFrame);
  EXPECT_NE(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 2);
  EXPECT_EQ(world.log.Count("谷歌插页广告"), 3);
}

TEST(AdMob, BannerIsShownAndHiddenOnceItExists) {
  AdWorld world;
  AdManager& admob = *AdManager::adInHere;
  admob.ShowBanner();  // requested, not loaded yet
  world.engine().Step(AdWorld::kFrame);
  EXPECT_EQ(AdWorld::Find("AdBanner"), nullptr);

  // Requested at creation and again when the SDK is ready, which replaces the first request:
  // one banner comes up, once.
  int appearances = 0;
  bool shown = false;
  for (int frame = 0; frame < 120; ++frame) {
    world.engine().Step(AdWorld::kFrame);
    bool now = AdWorld::Find("AdBanner/Strip") != nullptr;
    appearances += now && !shown;
    shown = now;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(appearances, 1);
  GameObject* strip = AdWorld::Find("AdBanner/Strip");
  EXPECT_NEAR(strip->position().y, 0.0f, 1e-3f);  // along the bottom edge
  EXPECT_NEAR(strip->rectSize().x, 1080.0f, 1e-3f);

  admob.HideBanner();
  EXPECT_FALSE(admob.banner()->isVisible());
  world.EnterGame();  // a scene load does not bring it back
  EXPECT_FALSE(admob.banner()->isVisible());
  admob.ShowBanner();
  EXPECT_TRUE(admob.banner()->isVisible());
}

}  // namespace
}  // namespace bistrova::ad_testing
