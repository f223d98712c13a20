#include "ads/ad_manager.h"

#include "ads/ad_handover.h"
#include "ads/ad_links.h"

namespace bistrova {

using ads_detail::CallLink;
using ads_detail::Config;
using ads_detail::PostTo;

Ref<AdManager> AdManager::adInHere;

void AdManager::Awake() {
  adInHere = this;
  Init();
}

void AdManager::Init() {
  Ref<AdManager> self(this);
  admob::MobileAds::Initialize([self](admob::InitializationStatus status) {
    PostTo<AdManager>(self, [status](AdManager& m) { m.HandleInitCompleteAction(status); });
  });
  RequestAndLoadInterstitialAd();
  RequestAndLoadRewardedAd();
  RequestBanner();
}

void AdManager::HandleInitCompleteAction(admob::InitializationStatus) {
  Ref<AdManager> self(this);
  admob::MobileAdsEventExecutor::ExecuteInUpdate([self] {
    if (AdManager* m = self.get()) m->RequestBanner();
  });
}

void AdManager::RequestBanner() {
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_unique<admob::BannerView>(Config().admobBannerUnit, admob::AdSize::SmartBanner,
                                                   admob::AdPosition::Bottom);
  bannerView->LoadAd(admob::AdRequest::Builder().Build());
}

namespace {
constexpr const char* kRewardRetry = "FailedRewardRequest";
constexpr const char* kInterstitialRetry = "FailedInterstitialRequest";
}  // namespace

void AdManager::RequestAndLoadInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = std::make_unique<admob::InterstitialAd>(Config().admobInterstitialUnit);
  Ref<AdManager> self(this);
  admob::InterstitialAd* requested = interstitialAd.get();
  interstitialAd->OnAdClosed += [self] { PostTo<AdManager>(self, [](AdManager& m) { m.DestroyInterstitialAd(); }); };
  interstitialAd->OnAdLoaded += [self, requested] {
    PostTo<AdManager>(self, [requested](AdManager& m) {
      if (m.interstitialAd.get() == requested) m.interstitialRetries_ = 0;
    });
  };
  interstitialAd->OnAdFailedToLoad += [self, requested](const admob::AdError&) {
    PostTo<AdManager>(self, [requested](AdManager& m) {
      // Only the advert held can be shown; a failure of one already replaced says nothing.
      if (m.interstitialAd.get() != requested || m.IsInvoking(kInterstitialRetry)) return;
      m.Invoke(
          kInterstitialRetry, [&m] { m.RequestAndLoadInterstitialAd(); },
          ads_detail::RetryDelaySeconds(m.interstitialRetries_++));
    });
  };
  interstitialAd->LoadAd(admob::AdRequest::Builder().Build());
}

void AdManager::RequestAndLoadRewardedAd() {
  // The advert it replaces is neither destroyed nor unsubscribed: its events still come.
  // Only the advert held can be shown, so the buttons wait for this one.
  rewardedAd = std::make_shared<admob::RewardedAd>(Config().admobRewardedUnit);
  SetRewardReady(false);
  Ref<AdManager> self(this);
  std::weak_ptr<admob::RewardedAd> ad = rewardedAd;
  rewardedAd->OnAdLoaded += [self, ad] {
    PostTo<AdManager>(self, [ad](AdManager& m) {
      if (!m.Holds(ad)) return;
      m.num = 0;
      m.CancelInvoke(kRewardRetry);
      m.SetRewardReady(true);
    });
  };
  rewardedAd->OnUserEarnedReward +=
      [self](const admob::Reward&) { PostTo<AdManager>(self, [](AdManager& m) { m.HandleShowResult(); }); };
  rewardedAd->OnAdClosed += [self] { PostTo<AdManager>(self, [](AdManager& m) { m.HandleRewardedAdClosed(); }); };
  rewardedAd->OnAdFailedToLoad += [self, ad](const admob::AdError&) {
    PostTo<AdManager>(self, [ad](AdManager& m) {
      // One retry waits at a time, longer after each failure in a row.
      if (!m.Holds(ad) || m.IsInvoking(kRewardRetry)) return;
      m.Invoke(
          kRewardRetry, [&m] { m.FailedRewardRequest(); }, ads_detail::RetryDelaySeconds(m.num));
    });
  };
  rewardedAd->LoadAd(admob::AdRequest::Builder().Build());
}

bool AdManager::Holds(const std::weak_ptr<admob::RewardedAd>& ad) const {
  auto held = ad.lock();
  return held && held == rewardedAd;
}

void AdManager::FailedRewardRequest() {
  if (isLoadedNow) return;
  RequestAndLoadRewardedAd();
  ++num;
}

void AdManager::SetRewardReady(bool ready) {
  isLoadedNow = ready;
  // The buttons follow at once; the polling routine keeps them so in a new scene.
  if (ready)
    HasAd();
  else
    LoadAd();
}

void AdManager::AllAdButton() {
  ads_detail::FindRewardButtons(canvasGameObject, allAdButton);
  // A new scene starts the waits between retries from the shortest again.
  num = 0;
  interstitialRetries_ = 0;
  RestartRetry(kRewardRetry, [this] { FailedRewardRequest(); });
  RestartRetry(kInterstitialRetry, [this] { RequestAndLoadInterstitialAd(); });
  // One polling routine at a time; a new scene restarts it so its buttons are set at once.
  if (polling_) StopCoroutine(polling_);
  polling_ = StartCoroutine(RewardIsLoad());
}

void AdManager::RestartRetry(const char* name, std::function<void()> retry) {
  if (!IsInvoking(name)) return;
  CancelInvoke(name);
  Invoke(name, std::move(retry), ads_detail::RetryDelaySeconds(0));
}

Routine AdManager::RewardIsLoad() {
  for (;;) {
    if (isLoadedNow)
      HasAd();
    else
      LoadAd();
    co_await WaitForSeconds{1.0f};
  }
}

void AdManager::HasAd() { ads_detail::SetRewardButtons(allAdButton, true); }
void AdManager::LoadAd() { ads_detail::SetRewardButtons(allAdButton, false); }

void AdManager::ShowRewardedAd() {
  if (!rewardedAd || !rewardedAd->IsLoaded()) return;
  SetRewardReady(false);
  CallLink(AdLinks::Current().stopAudio);
  rewardedAd->Show();
}

void AdManager::HandleShowResult() {
  CallLink(AdLinks::Current().restoreMusic);
  RequestAndLoadRewardedAd();
  Reward();
}

void AdManager::HandleRewardedAdClosed() {
  CallLink(AdLinks::Current().restoreMusic);
  RequestAndLoadRewardedAd();
}

void AdManager::Reward() {
  if (auto& pay = AdLinks::Current().payReward) pay(adTag);
}

void AdManager::ShowInterstitialAd() {
  if (!interstitialAd || !interstitialAd->IsLoaded()) return;
  CallLink(AdLinks::Current().stopAudio);
  interstitialAd->Show();
}

void AdManager::DestroyInterstitialAd() {
  CallLink(AdLinks::Current().restoreMusic);
  // Destroys the one shown and asks for the next, so later cuts can show one too.
  RequestAndLoadInterstitialAd();
}

void AdManager::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

bool AdManager::IsAllRewardLoaded() { return rewardedAd && rewardedAd->IsLoaded(); }

void AdLoad::Update() {
  GameObject* o = gameObject();
  o->SetLocalRotation(o->localRotation() * Quat::AngleAxis(2.0f, {0, 0, 1}));
}

}  // namespace bistrova
