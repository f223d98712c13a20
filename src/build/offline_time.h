#pragma once
// Idle income: the offline keeper stamps the moment the app pauses or quits and measures
// the time away; the ticker turns it into claimable coins and adds the income of every
// further second.
#include "core/game_data.h"
#include "platform/behaviour.h"

namespace bistrova {

enum class TimeType { Hour = 0, Minute = 1, Second = 2 };

class OfflineTimeManager : public Behaviour {
 public:
  static Ref<OfflineTimeManager> _instance;
  static OfflineTimeManager* Instance();
  float times = 0;

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  int GetOfflineTimeToInt(TimeType type);
};

class OnHookIncome : public Behaviour {
 public:
  static Ref<OnHookIncome> instence;
  float s = 0;
  float timer = 0;
  float num = 0;
  GameData* timeData = nullptr;

  void Awake() override;
  void Start() override;
  void Times();
  void SetTimeCountNum();
};

}  // namespace bistrova
