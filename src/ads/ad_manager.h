#pragma once
// The AdMob network's controller: loads and shows rewarded, interstitial and banner
// adverts, keeps the reward buttons in step with the rewarded advert's availability.
//
// Every SDK event arrives on the ad thread and is handed to the main loop before the
// controller acts on it.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/admob.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace bistrova {

class AdManager : public Behaviour {
 public:
  static Ref<AdManager> adInHere;
  std::string adTag;
  std::array<Ref<GameObject>, 3> allAdButton;

  // The reward buttons under "MenuUI", in array order.
  static constexpr std::array<const char*, 3> kRewardButtonPaths = {"Shop/Plane/GameObject/Btn/AdBtn",
                                                                    "Settle/RewardBtn", "AdPanel/AdBtn"};

  void Awake() override;
  void Init();
  void AllAdButton();
  void RequestAndLoadRewardedAd();
  void RequestAndLoadInterstitialAd();
  void ShowRewardedAd();
  void ShowInterstitialAd();
  void HandleShowResult();
  void HandleRewardedAdClosed();
  void DestroyInterstitialAd();
  void Reward();
  void ShowBanner();
  void HideBanner();
  bool IsAllRewardLoaded();

  // Read by tests and the autoplay bot.
  bool isRewardReady() const { return isLoadedNow; }
  int rewardRetries() const { return num; }
  const admob::BannerView* banner() const { return bannerView.get(); }

 private:
  void HandleInitCompleteAction(admob::InitializationStatus initstatus);
  void RequestBanner();
  void LoadAd();
  void HasAd();
  void FailedRewardRequest();
  Routine RewardIsLoad();
  // Whether ad is the rewarded advert held now (not one replaced since).
  bool Holds(const std::weak_ptr<admob::RewardedAd>& ad) const;
  // The rewarded advert is loaded (true) or not; the buttons follow at once.
  void SetRewardReady(bool ready);
  // A retry waiting under name waits the shortest time again.
  void RestartRetry(const char* name, std::function<void()> retry);

  std::unique_ptr<admob::BannerView> bannerView;
  std::shared_ptr<admob::RewardedAd> rewardedAd;
  std::unique_ptr<admob::InterstitialAd> interstitialAd;
  Ref<GameObject> canvasGameObject;
  // Rewarded loads retried since the last success or the last new scene.
  int num = 0;
  bool isLoadedNow = false;
  int interstitialRetries_ = 0;
  RoutineId polling_;
};

// The turning loading spinner on a reward button.
class AdLoad : public Behaviour {
 public:
  void Update() override;
};

}  // namespace bistrova
