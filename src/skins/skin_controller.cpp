#include "skins/skin_controller.h"

namespace bistrova {

int SaveData::finalPick = 0;
Ref<SkinController> SkinController::instence;

std::string SkinData::ToJson() const { return "{\"unLockData\":[]}"; }
SkinData SkinData::FromJson(const std::string&) { return {}; }
void SaveData::GetCurSkin() {}
void SaveData::SetNewData(int NewPick) { finalPick = NewPick; }

void SkinController::Awake() { instence = this; }
void SkinController::Start() {}
void SkinController::RefreshCoinButton() {}
void SkinController::SelectStairSkin(bool) {}
Routine SkinController::UnlockSkin() { co_return; }
void SkinController::RefreshList() {}
void SkinController::ShowUnlockSkin(int, int) {}
void SkinController::UnLockNewSkin(int) {}
int SkinController::RandomResult(const std::vector<int>&) { return 0; }
void SkinController::SaveUnlockSkin(int, int) {}
int SkinController::RandomNumber(const std::vector<int>&) { return 0; }

}  // namespace bistrova
