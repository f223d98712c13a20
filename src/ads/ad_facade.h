#pragma once
// The choice of ad network and the façade through which adverts are requested.
//
// Every run is served by AdMob unless the run's ad settings select Pangle: the
// AdNetworkConfig::network of the engine's ad networks (platform/ads/ad_config.h), which
// the game session takes from the environment variable BISTROVA_AD_NETWORK=pangle. It is
// read once, when the "AD" root is created, before the HUD first asks for the network.
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace bistrova {

enum class ADType { Admob = 0, Pangle = 1, Facebook = 2, Other = 3 };

class JudgeServerConnect : public Behaviour {
 public:
  static Ref<JudgeServerConnect> instance;
  ADType useADType = ADType::Admob;
  Ref<GameObject> google;  // carries the AdMob controller
  Ref<GameObject> pangle;  // carries the Pangle controller

  void Awake() override;
  // Switches on the chosen network's controller object (the other one is left as it is).
  void SwitchAd();

 private:
  void DefaultAdSetting();
};

class Middleware : public Behaviour {
 public:
  static Ref<Middleware> adInhere;
  void Awake() override;
  // Hands the reward tag to the active network's controller and asks it for a rewarded
  // advert; the tag is paid when the network reports the reward.
  void ShowRewardAd(const std::string& rewardAdType);
  void ShowInterstitialAd();
};

}  // namespace bistrova
