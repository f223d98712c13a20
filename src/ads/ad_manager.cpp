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

void AdManager::RequestAndLoadInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = std::make_unique<admob::InterstitialAd>(Config().admobInterstitialUnit);
  Ref<AdManager> self(this);
  interstitialAd->OnAdClosed += [self] { PostTo<AdManager>(self, [](AdManager& m) { m.DestroyInterstitialAd(); }); };
  interstitialAd->LoadAd(admob::AdRequest::Builder().Build());
}

void AdManager::RequestAndLoadRewardedAd() {
  // The advert it replaces is neither destroyed nor unsubscribed: its events still come.
  // Only the advert held can be shown, so the buttons wait for this one.
  rewardedAd = std::make_shared<admob::RewardedAd>(Config().admobRewardedUnit);
  isLoadedNow = false;
  Ref<AdManager> self(this);
  std::weak_ptr<admob::RewardedAd> ad = rewardedAd;
  rewardedAd->OnAdLoaded += [self, ad] {
    PostTo<AdManager>(self, [ad](AdManager& m) {
      if (auto held = ad.lock(); held && held == m.rewardedAd) m.isLoadedNow = true;
    });
  };
  rewardedAd->OnUserEarnedReward +=
      [self](const admob::Reward&) { PostTo<AdManager>(self, [](AdManager& m) { m.HandleShowResult(); }); };
  rewardedAd->OnAdClosed += [self] { PostTo<AdManager>(self, [](AdManager& m) { m.HandleRewardedAdClosed(); }); };
  rewardedAd->OnAdFailedToLoad += [self](const admob::AdError&) {
    PostTo<AdManager>(self, [](AdManager& m) {
      m.InvokeRepeating(
          "FailedRewardRequest", [&m] { m.FailedRewardRequest(); }, 3.0f, 3.0f);
    });
  };
  rewardedAd->LoadAd(admob::AdRequest::Builder().Build());
}

void AdManager::FailedRewardRequest() {
  if (isLoadedNow || num == 3) {
    CancelInvoke("FailedRewardRequest");
    return;
  }
  RequestAndLoadRewardedAd();
  ++num;
}

void AdManager::AllAdButton() {
  ads_detail::FindRewardButtons(canvasGameObject, allAdButton);
  // One polling routine at a time; a new scene restarts it so its buttons are set at once.
  if (polling_) StopCoroutine(polling_);
  polling_ = StartCoroutine(RewardIsLoad());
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
  isLoadedNow = false;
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
  // The field keeps the destroyed advert, which reports itself not loaded from now on.
  if (interstitialAd) interstitialAd->Destroy();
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
