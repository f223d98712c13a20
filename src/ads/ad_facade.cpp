#include "ads/ad_facade.h"

namespace bistrova {

Ref<JudgeServerConnect> JudgeServerConnect::instance;
Ref<Middleware> Middleware::adInhere;

void JudgeServerConnect::Awake() {
  if (!instance) instance = this;
}
void JudgeServerConnect::SwitchAd() {}
void JudgeServerConnect::DefaultAdSetting() {}

void Middleware::Awake() { adInhere = this; }
void Middleware::ShowRewardAd(const std::string&) {}
void Middleware::ShowInterstitialAd() {}

}  // namespace bistrova
