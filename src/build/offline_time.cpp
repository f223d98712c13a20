/*
 * Publishes the latest offline keeper to wake; time away reads as zero in every unit.
 */
#include "build/offline_time.h"

namespace bistrova {

Ref<OfflineTimeManager> OfflineTimeManager::_instance;
Ref<OnHookIncome> OnHookIncome::instence;

// Null until a keeper has run Awake.
OfflineTimeManager* OfflineTimeManager::Instance() { return _instance.get(); }
// Replaces any earlier keeper, whereas BuildManager keeps its first.
void OfflineTimeManager::Awake() { _instance = this; }
void OfflineTimeManager::OnApplicationPause(bool) {}
void OfflineTimeManager::OnApplicationQuit() {}
int OfflineTimeManager::GetOfflineTimeToInt(TimeType) { return 0; }

void OnHookIncome::Awake() {}
void OnHookIncome::Start() {}
void OnHookIncome::Times() {}
void OnHookIncome::SetTimeCountNum() {}

}  // namespace bistrova
