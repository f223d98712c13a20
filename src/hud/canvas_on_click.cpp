#include "hud/canvas_on_click.h"

namespace bistrova {

Ref<CanvasOnClick> CanvasOnClick::instence;
bool CanvasOnClick::isNewIn = false;
bool CanvasOnClick::isAdmob = false;

void CanvasOnClick::Awake() {
  if (!instence) instence = this;
}
void CanvasOnClick::Start() {}
void CanvasOnClick::AdaptUI() {}
void CanvasOnClick::UiEffect() {}
void CanvasOnClick::StartOnClick() {}
void CanvasOnClick::StartUi() {}
void CanvasOnClick::OpenModel() {}
void CanvasOnClick::NextOnClick() {}
void CanvasOnClick::ProgressShow(int) {}
void CanvasOnClick::OpenCloseNextBtn(bool) {}
void CanvasOnClick::BannerControll(bool) {}
void CanvasOnClick::HomeOnClick() {}
void CanvasOnClick::ReloadScene() {}
void CanvasOnClick::OpenShop(bool) {}
void CanvasOnClick::OpenBuild(bool) {}
void CanvasOnClick::CameraMove() {}
void CanvasOnClick::OpenCloseAdPanel(bool) {}
void CanvasOnClick::WatchAdGetReward(const std::string&) {}
void CanvasOnClick::CountScore() {}
void CanvasOnClick::Settle() {}
void CanvasOnClick::EmojiUiShow() {}
void CanvasOnClick::SettleOnClick(bool) {}
Routine CanvasOnClick::EmojiSettle() { co_return; }
void CanvasOnClick::SettleDayPanelShow() {}
void CanvasOnClick::GetReward(const std::string&) {}
Routine CanvasOnClick::CoinFly() { co_return; }
void CanvasOnClick::ShowDaily() {}
void CanvasOnClick::ShowTimeReward() {}
void CanvasOnClick::TimeReward(bool) {}
void CanvasOnClick::timeUi() {}
void CanvasOnClick::GuideShow(int) {}
Routine CanvasOnClick::GuideFinger() { co_return; }
Routine CanvasOnClick::GuideFinger1() { co_return; }
void CanvasOnClick::CloseFinger() {}
void CanvasOnClick::RefreshCoinText() {}

}  // namespace bistrova
