#include "ads/pangolin_controller.h"

namespace bistrova {

Ref<PangolinController> PangolinController::_pangolinController;

void PangolinController::Awake() {}
void PangolinController::Start() {}
void PangolinController::AllAdButton() {}
void PangolinController::LoadExpressBannerAd() {}
void PangolinController::LoadRewardVideoAd() {}
void PangolinController::LoadFullScreenVideoAd() {}
void PangolinController::DisposeBanner() {}
void PangolinController::ShowRewardedAd() {}
void PangolinController::ShowFullScreenVideoAd() {}
void PangolinController::ShowExpressBannerAd() {}
void PangolinController::HandleShowResult() {}

}  // namespace bistrova
