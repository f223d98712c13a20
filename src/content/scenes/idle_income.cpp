/*
 * Puts the offline time manager and the on-hook income ticker into the scene, each on its own
 * parentless object.
 */
#include "content/scenes/idle_income.h"

#include "upgrades/offline_time.h"
#include "platform/object.h"

namespace bistrova::content {

void BuildIdleIncome() {
  GameObject::Create("OfflineTimeManager")->AddComponent<OfflineTimeManager>();
  GameObject::Create("OnHookIncome")->AddComponent<OnHookIncome>();
}

}  // namespace bistrova::content
