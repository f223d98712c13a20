#pragma once
// The AdMob network's controller: loads and shows rewarded, interstitial and banner
// adverts, keeps the reward buttons in step with the rewarded advert's availability.
#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace bistrova {

class AdManager : public Behaviour {
 public:
  static Ref<AdManager> adInHere;
  std::string adTag;
  std::array<Ref<GameObject>, 3> allAdButton;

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
};

// The turning loading spinner on a reward button.
class AdLoad : public Behaviour {
 public:
  void Update() override;
};

}  // namespace bistrova
