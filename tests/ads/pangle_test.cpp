// The Pangle controller driven through the frame loop and the pointer.
#include "ad_world.h"

namespace bistrova::ad_testing {
namespace {

using Look = AdWorld::Look;

AdNetworkConfig PangleConfig(AdFill fill) { return Config(fill, AdNetworkChoice::Pangle); }

TEST(Pangle, ButtonsArePressableAtStartAndAPressBeforeAnyLoadDoesNothing) {
  AdWorld world(PangleConfig(AdFill::Fill));
  world.EnterGame();
  ASSERT_FALSE(PangolinController::_pangolinController->isRewardedADLoaded());
  EXPECT_EQ(world.ButtonsLook(), Look::Ready);
  world.PressReward(0);
  world.Run(0.1f);
  EXPECT_EQ(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 0);
  EXPECT_EQ(PangolinController::_pangolinController->rewardedAdType, "Shop");
  EXPECT_EQ(world.log.Count("穿山甲奖励广告"), 1);
}

TEST(Pangle, AFailedLoadShowsTheLoadingLookAtOnceAndIsRetriedFiveSecondsLater) {
  AdWorld world(PangleConfig(AdFill::NoFill));
  world.EnterGame();
  PangolinController& pangle = *PangolinController::_pangolinController;
  // Loads requested at start fail at 0.5 s, the ones of the game scene a frame later.
  world.RunUntilTime(0.5);
  EXPECT_EQ(world.ButtonsLook(), Look::Ready);
  world.engine().Step(AdWorld::kFrame);
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  double failedAt = world.now();
  EXPECT_TRUE(pangle.retrying());

  world.networks().SetFill(AdFill::Fill);
  // The retry is requested 5 s after the failure and answered half a second later.
  world.RunUntilTime(failedAt + 5.4);
  EXPECT_FALSE(pangle.isRewardedADLoaded());
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  world.RunUntilTime(failedAt + 5.6);
  EXPECT_TRUE(pangle.isRewardedADLoaded());
  EXPECT_EQ(world.ButtonsLook(), Look::Ready);
}

// The scene's load overlaps the one of the controller's start: the first brings a video,
// the second fails. The held video stays on offer and plays.
TEST(Pangle, AFailedLoadOverlappingAHeldVideoLeavesItsButtonsReady) {
  AdWorld world(PangleConfig(AdFill::Fill));
  world.engine().scenes().LoadScene(1);
  world.engine().Step(AdWorld::kFrame);
  PangolinController& pangle = *PangolinController::_pangolinController;
  // The scene's load is answered after the start's one.
  world.networks().SetLatency(1.0f);
  pangle.AllAdButton();
  ASSERT_TRUE(world.RunUntil([&] { return pangle.isRewardedADLoaded(); }, 1.0f));
  world.networks().SetFill(AdFill::NoFill);
  world.Run(1.0f);
  EXPECT_TRUE(pangle.isRewardedADLoaded());
  EXPECT_EQ(world.ButtonsLook(), Look::Ready);
  world.PressReward(2);
  ASSERT_NE(AdWorld::Overlay(), nullptr);
  world.Run(5.1f);
  world.TapOn(AdWorld::Find("AdOverlay/Close"));
  world.Run(0.2f);
  ASSERT_EQ(world.paid.size(), 1u);
  EXPECT_EQ(world.paid[0].tag, "AdBtn");
}

TEST(Pangle, FailuresShareOneRetryRoutine) {
  AdWorld world(PangleConfig(AdFill::NoFill));
  world.EnterGame();
  world.Run(30.0f);
  // One routine asks once a second; failures while it runs start no more of them.
  uint64_t before = world.networks().workerCalls();
  world.Run(10.0f);
  uint64_t failuresPerSecond = (world.networks().workerCalls() - before) / 10;
  EXPECT_LE(failuresPerSecond, 1u);
  EXPECT_EQ(world.ButtonsLook(), Look::Loading);
  EXPECT_EQ(world.engine().callbackErrors(), 0);
}

TEST(Pangle, FullScreenVideoPlaysOverTheMusicAndIsReloadedAfterItsClose) {
  AdWorld world(PangleConfig(AdFill::Fill));
  world.EnterGame();
  world.Run(1.0f);
  PangolinController& pangle = *PangolinController::_pangolinController;
  ASSERT_TRUE(pangle.InterstitialIsLoaded());
  Middleware::adInhere->ShowInterstitialAd();
  world.engine().Step(AdWorld::kFrame);
  ASSERT_NE(AdWorld::Overlay(), nullptr);
  EXPECT_EQ(world.audioStops, 0);
  world.TapOn(AdWorld::Find("AdOverlay/Close"));  // skipped
  world.engine().Step(AdWorld::kFrame);
  EXPECT_FALSE(pangle.InterstitialIsLoaded());
  world.Run(1.0f);
  EXPECT_TRUE(pangle.InterstitialIsLoaded());
  EXPECT_EQ(world.musicRestores, 0);
}

GameObject* BannerRoot(Engine& engine) {
  for (auto& root : engine.persistentScene()->roots())
    if (root->name == "AdBanner" && !root->destroyRequested()) return root.get();
  return nullptr;
}

TEST(Pangle, PickingADislikeReasonRemovesTheBannerUntilTheNextLoad) {
  AdWorld world(PangleConfig(AdFill::Fill));
  world.EnterGame();  // the controller's start and the scene's wiring each load a banner
  world.Run(1.0f);
  PangolinController& pangle = *PangolinController::_pangolinController;
  ASSERT_NE(pangle.expressBanner(), nullptr);
  EXPECT_EQ(pangle.expressBanner()->slideIntervalTime(), 30000);
  int banners = 0;
  for (auto& root : world.engine().persistentScene()->roots()) banners += root->name == "AdBanner";
  EXPECT_EQ(banners, 1);  // the earlier banner was disposed when the later one came

  // Cancelling the dialog keeps the banner.
  world.TapOn(AdWorld::Find("AdBanner/Strip/Dislike"));
  world.TapOn(AdWorld::Find("AdBanner/DislikeDialog/Cancel"));
  world.Run(0.1f);
  EXPECT_NE(pangle.expressBanner(), nullptr);

  world.TapOn(AdWorld::Find("AdBanner/Strip/Dislike"));
  world.TapOn(AdWorld::Find("AdBanner/DislikeDialog/Reason1"));
  world.Run(0.1f);
  EXPECT_EQ(pangle.expressBanner(), nullptr);
  EXPECT_EQ(BannerRoot(world.engine()), nullptr);

  pangle.LoadExpressBannerAd();
  world.Run(1.0f);
  EXPECT_NE(pangle.expressBanner(), nullptr);
  EXPECT_NE(BannerRoot(world.engine()), nullptr);
}

TEST(Pangle, AnEmptyBannerListLeavesTheBannerAsItIs) {
  AdWorld world(PangleConfig(AdFill::Fill));
  world.Run(1.0f);
  PangolinController& pangle = *PangolinController::_pangolinController;
  const pangle::ExpressAd* shown = pangle.expressBanner();
  ASSERT_NE(shown, nullptr);
  // As the SDK would call it, from its own thread.
  PangolinController::ExpressAdListener listener(&pangle, 1);
  std::thread sdk([&] { listener.OnExpressAdLoad({}); });
  sdk.join();
  world.Run(0.1f);
  EXPECT_EQ(pangle.expressBanner(), shown);
  EXPECT_NE(BannerRoot(world.engine()), nullptr);
}

TEST(Pangle, ASecondPangleObjectIsDestroyedAtOnce) {
  AdWorld world(PangleConfig(AdFill::Fill));
  PangolinController* first = PangolinController::_pangolinController.get();
  GameObject* second = GameObject::Create("pangle");
  second->AddComponent<PangolinController>();
  world.engine().Step(AdWorld::kFrame);
  EXPECT_EQ(PangolinController::_pangolinController.get(), first);
  EXPECT_EQ(AdWorld::Find("pangle"), first->gameObject());
  int controllers = 0;
  for (Component* c : world.engine().allComponents()) controllers += dynamic_cast<PangolinController*>(c) != nullptr;
  EXPECT_EQ(controllers, 1);
}

// Tapping an advert's download area starts, pauses and resumes the download of the app it
// promotes; each step is one line of the debug log.
TEST(Pangle, AppDownloadProgressIsLogged) {
  AdWorld world(PangleConfig(AdFill::Fill));
  world.Run(1.0f);
  GameObject* strip = AdWorld::Find("AdBanner/Strip");
  world.TapOn(strip);
  world.engine().Step(AdWorld::kFrame);
  EXPECT_GE(world.log.Count("下载中，点击下载区域暂停"), 1);
  world.TapOn(strip);
  world.engine().Step(AdWorld::kFrame);
  EXPECT_EQ(world.log.Count("下载暂停，点击下载区域继续"), 1);
  world.Run(2.0f);
  EXPECT_EQ(world.log.Count("下载完成，点击下载区域重新下载"), 0);  // paused
  world.TapOn(strip);
  world.Run(2.0f);
  EXPECT_EQ(world.log.Count("下载完成，点击下载区域重新下载"), 1);
  EXPECT_EQ(world.log.Count("安装完成，点击下载区域打开"), 1);
  EXPECT_FALSE(world.log.ContainsError("下载"));

  // Without a network the download of the next advert's app fails half way.
  world.networks().SetFill(AdFill::NoFill);
  Middleware::adInhere->ShowInterstitialAd();
  world.engine().Step(AdWorld::kFrame);
  world.TapOn(AdWorld::Find("AdOverlay/Download"));
  world.Run(1.0f);
  EXPECT_TRUE(world.log.ContainsError("下载失败，点击下载区域重新下载"));
  EXPECT_EQ(world.log.Count("下载完成，点击下载区域重新下载"), 1);
}

}  // namespace
}  // namespace bistrova::ad_testing
