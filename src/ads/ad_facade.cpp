/*
 * Chooses an ad network when the root object wakes and routes later advert requests to that
 * network's controller. Waking records the first root, reads the engine's ad settings and switches
 * on the matching controller object. Requests look the choice up on each call, so the root must
 * wake first: without it a rewarded request is logged and dropped, while an interstitial request
 * goes to the AdMob controller if one exists.
 */
#include "ads/ad_facade.h"

#include "ads/ad_manager.h"
#include "ads/pangolin_controller.h"
#include "platform/ads/ad_networks.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova {

Ref<JudgeServerConnect> JudgeServerConnect::instance;
Ref<Middleware> Middleware::adInhere;

void JudgeServerConnect::Awake() {
  // A second root keeps the first one registered but still starts its own network.
  if (!instance) instance = this;
  Application::SetTargetFrameRate(60);
  DontDestroyOnLoad(gameObject());
  DefaultAdSetting();
}

void JudgeServerConnect::DefaultAdSetting() {
  // AdMob is set first, so it stays chosen when no ad networks run or their setting is anything
  // but Pangle.
  useADType = ADType::Admob;
  if (AdNetworks* networks = AdNetworks::Get(); networks && networks->config().network == AdNetworkChoice::Pangle)
    useADType = ADType::Pangle;
  SwitchAd();
}

void JudgeServerConnect::SwitchAd() {
  Ref<GameObject>& chosen = useADType == ADType::Pangle ? pangle : google;
  if (GameObject* o = chosen.get())
    o->SetActive(true);
  else
    Log::Error("ads: the chosen network has no controller object");
}

void Middleware::Awake() { adInhere = this; }

void Middleware::ShowRewardAd(const std::string& rewardAdType) {
  JudgeServerConnect* judge = JudgeServerConnect::instance.get();
  if (!judge) {
    Log::Error("ads: no network has been chosen; the rewarded advert is not requested");
    return;
  }
  if (judge->useADType == ADType::Pangle) {
    if (PangolinController* pangle = PangolinController::_pangolinController.get()) {
      // The tag goes in before the show because the controller reads it only later, when it pays
      // the reward.
      pangle->rewardedAdType = rewardAdType;
      pangle->ShowRewardedAd();
    }
    Log::Info("穿山甲奖励广告");
  } else if (GameObject* google = judge->google.get(); google && google->activeSelf()) {
    if (AdManager* admob = AdManager::adInHere.get()) {
      admob->adTag = rewardAdType;
      admob->ShowRewardedAd();
    }
    Log::Info("谷歌奖励广告");
  }
}

void Middleware::ShowInterstitialAd() {
  JudgeServerConnect* judge = JudgeServerConnect::instance.get();
  if (judge && judge->useADType == ADType::Pangle) {
    if (PangolinController* pangle = PangolinController::_pangolinController.get()) pangle->ShowFullScreenVideoAd();
    Log::Info("穿山甲插页广告");
    return;
  }
  if (AdManager* admob = AdManager::adInHere.get()) admob->ShowInterstitialAd();
  Log::Info("谷歌插页广告");
}

}  // namespace bistrova
