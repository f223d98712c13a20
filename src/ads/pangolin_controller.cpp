/*
 * Loads, shows and replaces a rewarded video, a full-screen video and a banner from Pangle. Each
 * load gives the SDK a listener, and the listeners post what they act on to the main loop, where
 * the controller's fields change. A video stays held from its load until its close event, which
 * drops it and requests the next; while one is held, further loads of that kind are skipped. A
 * failed rewarded load with no video held starts a routine that keeps asking. The first loads
 * happen at start only if the ad root has already chosen Pangle.
 */
#include "ads/pangolin_controller.h"

#include "ads/ad_facade.h"
#include "ads/ad_handover.h"
#include "ads/ad_links.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova {

using ads_detail::CallLink;
using ads_detail::Config;
using ads_detail::PostTo;

Ref<PangolinController> PangolinController::_pangolinController;

namespace {

// Settings shared by the three slots; each caller adds its own and builds within the same
// statement, while the temporary builder is still alive.
pangle::AdSlot::Builder CommonSlot(const std::string& code) {
  pangle::AdSlot::Builder b;
  b.SetCodeId(code)
      .SetSupportDeepLink(true)
      .SetImageAcceptedSize(1080, 1920)
      .SetOrientation(pangle::AdOrientation::Horizontal);
  return b;
}

}  // namespace

void PangolinController::Awake() {
  // The first controller to wake survives scene changes. A later one destroys its own object and
  // leaves the shared reference alone.
  if (_pangolinController) {
    Destroy(gameObject());
    return;
  }
  DontDestroyOnLoad(gameObject());
  _pangolinController = this;
}

void PangolinController::Start() {
  if (_pangolinController != this) return;  // a duplicate on its way out
  JudgeServerConnect* judge = JudgeServerConnect::instance.get();
  if (judge && judge->useADType == ADType::Pangle) {
    LoadExpressBannerAd();
    LoadRewardVideoAd();
    LoadFullScreenVideoAd();
  }
}

void PangolinController::OnDisable() {
  // Deactivation ends every routine of this object, the retry routine with them.
  if (!gameObject()->activeInHierarchy()) retry_ = {};
}

pangle::AdNative& PangolinController::AdNative() {
  if (!adNative) adNative = pangle::Sdk::CreateAdNative();
  // Runs on every access, so before each load, and not just when the native object is created.
  pangle::Sdk::RequestPermissionIfNecessary();
  return *adNative;
}

std::shared_ptr<pangle::Activity> PangolinController::GetActivity() {
  if (!activity) activity = pangle::AndroidPlayer::currentActivity();
  return activity;
}

// ---------------------------------------------------------------- loading

void PangolinController::LoadExpressBannerAd() {
  pangle::AdSlot slot = CommonSlot(Config().pangleBannerSlot)
                            .SetExpressViewAcceptedSize(static_cast<float>(Screen::width()), 40)
                            .SetAdCount(1)
                            .Build();
  AdNative().LoadExpressBannerAd(slot, std::make_shared<ExpressAdListener>(this, 1));
}

void PangolinController::LoadRewardVideoAd() {
  // This sees only a video already held, not a request still under way, so two loads can overlap.
  // HandleFailedToLoad allows for that.
  if (rewardAd) return;
  pangle::AdSlot slot =
      CommonSlot(Config().pangleRewardedSlot).SetUserID("user123").SetMediaExtra("media_extra").Build();
  AdNative().LoadRewardVideoAd(slot, std::make_shared<RewardVideoAdListener>(this));
}

void PangolinController::LoadFullScreenVideoAd() {
  if (fullScreenVideoAd) return;
  pangle::AdSlot slot = CommonSlot(Config().pangleFullScreenSlot).SetExpressViewAcceptedSize(400, 80).Build();
  AdNative().LoadFullScreenVideoAd(slot, std::make_shared<FullScreenVideoAdListener>(this));
}

void PangolinController::AllAdButton() {
  ads_detail::FindRewardButtons(canvasGameObject, allAdButton);
  HasAd();
  // The banner load has no check for one already held, so each call requests a fresh banner, and
  // OnBannersLoaded swaps it in. The two video loads below do nothing while their video is held.
  LoadExpressBannerAd();
  LoadRewardVideoAd();
  LoadFullScreenVideoAd();
}

void PangolinController::HasAd() { ads_detail::SetRewardButtons(allAdButton, true); }
void PangolinController::LoadAd() { ads_detail::SetRewardButtons(allAdButton, false); }

// ---------------------------------------------------------------- rewarded video

void PangolinController::OnRewardVideoLoaded(std::shared_ptr<pangle::RewardVideoAd> ad) {
  if (!ad) return;
  // The listeners are attached before the video is stored, since storing it is what lets it be
  // shown.
  ad->SetRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(this));
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(this));
  rewardAd = std::move(ad);
  HandleLoaded();
}

void PangolinController::HandleLoaded() {
  if (rewardAd)
    HasAd();
  else
    HandleFailedToLoad();
}

void PangolinController::HandleFailedToLoad() {
  // Loads can overlap: one failing after another has brought a video leaves that video
  // on offer.
  if (rewardAd) {
    HasAd();
    return;
  }
  LoadAd();
  // One retry routine at most: a failure while it runs leaves it to carry on.
  if (!retry_) retry_ = StartCoroutine(RewardIsLoad());
}

Routine PangolinController::RewardIsLoad() {
  int waited = 0;
  for (;;) {
    co_await WaitForSeconds{1.0f};
    ++waited;
    // Nothing is requested in the first four seconds. The count is not reset, so from the fifth
    // second on a load is tried every second; it returns at once while a video is held. The loop
    // has no exit of its own and ends with the object's deactivation.
    if (waited >= 5) LoadRewardVideoAd();
  }
}

void PangolinController::ShowRewardedAd() {
  if (!rewardAd) return;
  // The video stays held while it plays, so no replacement is loaded before the close event. The
  // music comes back through HandleShowResult or the close listener.
  CallLink(AdLinks::Current().stopAudio);
  rewardAd->ShowRewardVideoAd();
}

void PangolinController::ShowRewardAd() {
  if (rewardAd) rewardAd->ShowRewardVideoAd();
}

void PangolinController::HandleShowResult() {
  CallLink(AdLinks::Current().restoreMusic);
  // Pays whatever tag is set at this moment, so it must not change between the request and the end
  // of the video.
  if (auto& pay = AdLinks::Current().payReward) pay(rewardedAdType);
}

void PangolinController::HandleRewardedAdClosed() {
  // Dropping the video must come first, because LoadRewardVideoAd returns early while one is held.
  rewardAd.reset();
  LoadRewardVideoAd();
}

// ---------------------------------------------------------------- full-screen video

void PangolinController::OnFullScreenVideoLoaded(std::shared_ptr<pangle::FullScreenVideoAd> ad) {
  if (!ad) return;
  ad->SetFullScreenVideoAdInteractionListener(std::make_shared<FullScreenAdInteractionListener>(this));
  ad->SetDownloadListener(std::make_shared<AppDownloadListener>(this));
  fullScreenVideoAd = std::move(ad);
}

void PangolinController::ShowFullScreenVideoAd() {
  if (fullScreenVideoAd) fullScreenVideoAd->ShowFullScreenVideoAd();
}

void PangolinController::HandleInterstitialAdClosed() {
  // Cleared before the load for the same reason as the rewarded video: a held one would block the
  // request.
  fullScreenVideoAd.reset();
  LoadFullScreenVideoAd();
}

// ---------------------------------------------------------------- express banner

void PangolinController::OnBannersLoaded(const std::vector<std::shared_ptr<pangle::ExpressAd>>& ads, int type) {
  // Type 1 is what LoadExpressBannerAd gives its listener; other types are ignored. Only the first
  // banner of the list is used. If it is the one already held, it is not disposed of, as that
  // would destroy the banner about to be shown.
  if (ads.empty() || !ads.front() || type != 1) return;
  // Nothing else would ever take an earlier banner off the screen.
  if (mExpressBannerAd != ads.front()) DisposeBanner();
  mExpressBannerAd = ads.front();
  ShowExpressBannerAd();
}

void PangolinController::ShowExpressBannerAd() {
  if (!mExpressBannerAd) return;
  mExpressBannerAd->SetSlideIntervalTime(30000);
  auto interaction = std::make_shared<ExpressAdInteractionListener>(this, 0);
  auto dislike = std::make_shared<ExpressAdDislikeCallback>(this, 0);
  mExpressBannerAd->SetDownloadListener(std::make_shared<AppDownloadListener>(this));
  pangle::NativeAdManager::ShowExpressBannerAd(GetActivity(), mExpressBannerAd, interaction, dislike);
}

void PangolinController::DisposeBanner() {
  if (!mExpressBannerAd) return;
  // The SDK needs the banner to destroy it, so the reference is dropped afterwards. A second call
  // finds none held and returns.
  pangle::NativeAdManager::DestroyExpressAd(mExpressBannerAd);
  mExpressBannerAd.reset();
}

// ---------------------------------------------------------------- listeners

void PangolinController::ExpressAdListener::OnError(int, const std::string&) {}

void PangolinController::ExpressAdListener::OnExpressAdLoad(
    const std::vector<std::shared_ptr<pangle::ExpressAd>>& ads) {
  // The list and the type are copied into the closure, because it may run after this call has
  // returned and the listener has gone.
  PostTo<PangolinController>(pangolin, [ads, t = type](PangolinController& p) { p.OnBannersLoaded(ads, t); });
}

void PangolinController::ExpressAdDislikeCallback::OnSelected(int, const std::string&) {
  PostTo<PangolinController>(pangolin, [](PangolinController& p) { p.DisposeBanner(); });
}

void PangolinController::RewardVideoAdListener::OnError(int, const std::string&) {
  PostTo<PangolinController>(pangolin, [](PangolinController& p) { p.HandleFailedToLoad(); });
}

void PangolinController::RewardVideoAdListener::OnRewardVideoAdLoad(const std::shared_ptr<pangle::RewardVideoAd>& ad) {
  PostTo<PangolinController>(pangolin, [ad](PangolinController& p) { p.OnRewardVideoLoaded(ad); });
}

void PangolinController::RewardAdInteractionListener::OnAdClose() {
  PostTo<PangolinController>(pangolin, [](PangolinController& p) {
    // A video closed before its end never reaches HandleShowResult, so the music is restored here
    // too. After a completed video this runs a second time.
    CallLink(AdLinks::Current().restoreMusic);
    p.HandleRewardedAdClosed();
  });
}

void PangolinController::RewardAdInteractionListener::OnVideoComplete() {
  // The reward depends on the video completing; closing it pays nothing.
  PostTo<PangolinController>(pangolin, [](PangolinController& p) { p.HandleShowResult(); });
}

void PangolinController::FullScreenVideoAdListener::OnFullScreenVideoAdLoad(
    const std::shared_ptr<pangle::FullScreenVideoAd>& ad) {
  PostTo<PangolinController>(pangolin, [ad](PangolinController& p) { p.OnFullScreenVideoLoaded(ad); });
}

void PangolinController::FullScreenAdInteractionListener::OnAdClose() {
  PostTo<PangolinController>(pangolin, [](PangolinController& p) { p.HandleInterstitialAdClosed(); });
}

namespace {
// Download progress is only ever reported in the debug log.
void LogOnMainLoop(const Ref<PangolinController>& pangolin, LogLevel level, const char* line) {
  // Only the pointer is captured, so the text must outlive the wait for the main loop. The callers
  // pass string literals, which last for the whole program; a temporary buffer would dangle. If
  // the controller is gone by then, the line is not logged.
  PostTo<PangolinController>(pangolin, [level, line](PangolinController&) { Log::Write(level, line); });
}
}  // namespace

void PangolinController::AppDownloadListener::OnDownloadActive(int64_t, int64_t, const std::string&,
                                                               const std::string&) {
  LogOnMainLoop(pangolin, LogLevel::Info, "下载中，点击下载区域暂停");
}

void PangolinController::AppDownloadListener::OnDownloadPaused(int64_t, int64_t, const std::string&,
                                                               const std::string&) {
  LogOnMainLoop(pangolin, LogLevel::Info, "下载暂停，点击下载区域继续");
}

void PangolinController::AppDownloadListener::OnDownloadFailed(int64_t, int64_t, const std::string&,
                                                               const std::string&) {
  LogOnMainLoop(pangolin, LogLevel::Error, "下载失败，点击下载区域重新下载");
}

void PangolinController::AppDownloadListener::OnDownloadFinished(int64_t, const std::string&, const std::string&) {
  LogOnMainLoop(pangolin, LogLevel::Info, "下载完成，点击下载区域重新下载");
}

void PangolinController::AppDownloadListener::OnInstalled(const std::string&, const std::string&) {
  LogOnMainLoop(pangolin, LogLevel::Info, "安装完成，点击下载区域打开");
}

}  // namespace bistrova
