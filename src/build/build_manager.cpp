/*
 * Publishes the first BuildManager to wake through a shared static reference.
 */
#include "build/build_manager.h"

namespace bistrova {

Ref<BuildManager> BuildManager::instence;

void BuildPlus::LateUpdate() {}
// A second manager waking while the first lives leaves the reference alone; it clears itself along
// with its object.
void BuildManager::Awake() {
  if (!instence) instence = this;
}
void BuildManager::Start() {}
void BuildManager::Update() {}
void BuildManager::ShowPriceOnClick() {}
void BuildManager::UpgradeOnClick() {}
void BuildManager::CountBuildLevelNum() {}
void BuildManager::BuildTimeRewardUiShow() {}
void BuildManager::AdMove() {}
std::vector<GameObject*> BuildManager::GraphicRaycaster(Vec2) { return {}; }

}  // namespace bistrova
