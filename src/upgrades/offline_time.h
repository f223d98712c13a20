#pragma once
// Idle income: the offline keeper stamps the moment the app pauses or quits and measures
// the time away; the ticker turns it into claimable coins and adds the income of every
// further second.
#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/routine.h"

namespace bistrova {

enum class TimeType { Hour = 0, Minute = 1, Second = 2 };

class OfflineTimeManager : public Behaviour {
 public:
  static Ref<OfflineTimeManager> _instance;
  // The keeper of the loaded scene, looked up again when the last one has gone.
  static OfflineTimeManager* Instance();
  float times = 0;

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Time since the stamp in lastTime, truncated towards zero, saturated to 32 bits.
  int GetOfflineTimeToInt(TimeType type);

 private:
  void StampStep();   // going to the background or quitting
  void ResumeStep();  // coming back, and once at creation
};

class OnHookIncome : public Behaviour {
 public:
  static Ref<OnHookIncome> instence;
  static constexpr float kStartCap = 600;   // the most offered at start
  static constexpr float kOfferAbove = 30;  // the timed reward is offered above this

  float s = 0;
  float timer = 0;  // income since the ticker started, never reset
  float num = 0;
  GameData* timeData = nullptr;
  // How much of timer is already banked into the record's time or paid out by the timed
  // reward. Only the rest is banked at a pause, so no income is counted twice.
  float bankedTimer = 0;
  bool ticking = false;  // the repeating tick runs (not after the cap at start)

  void Awake() override;
  void Start() override;
  void Times();
  void SetTimeCountNum();

  // The income not yet banked, now marked as banked (the keeper adds it to time).
  float TakeUnbanked();
  // Seconds spent in the background, as the keeper measured them on coming back: earned at
  // the same rate as running time.
  void AddTimeAway(float seconds);
  // The timed reward has paid num: everything timer holds now counts as paid, and lastTime
  // is stamped now, to be saved with the payment. Call it where the reward clears the
  // record's time, before that save.
  void MarkCollected();

 private:
  Routine StartStep();
  GameData& Data();
  void OfferReward();
};

}  // namespace bistrova
