#include "ads/ad_manager.h"

namespace bistrova {

Ref<AdManager> AdManager::adInHere;

void AdManager::Awake() { adInHere = this; }
void AdManager::Init() {}
void AdManager::AllAdButton() {}
void AdManager::RequestAndLoadRewardedAd() {}
void AdManager::RequestAndLoadInterstitialAd() {}
void AdManager::ShowRewardedAd() {}
void AdManager::ShowInterstitialAd() {}
void AdManager::HandleShowResult() {}
void AdManager::HandleRewardedAdClosed() {}
void AdManager::DestroyInterstitialAd() {}
void AdManager::Reward() {}
void AdManager::ShowBanner() {}
void AdManager::HideBanner() {}
bool AdManager::IsAllRewardLoaded() { return false; }
void AdLoad::Update() {}

}  // namespace bistrova
