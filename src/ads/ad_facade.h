#pragma once
// The choice of ad network and the façade through which adverts are requested.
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
  void SwitchAd();

 private:
  void DefaultAdSetting();
};

class Middleware : public Behaviour {
 public:
  static Ref<Middleware> adInhere;
  void Awake() override;
  void ShowRewardAd(const std::string& rewardAdType);
  void ShowInterstitialAd();
};

}  // namespace bistrova
