#include "upgrades/offline_time.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "upgrades/date_stamp.h"
#include "hud/canvas_on_click.h"
#include "order/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/wall_clock.h"

namespace bistrova {

Ref<OfflineTimeManager> OfflineTimeManager::_instance;
Ref<OnHookIncome> OnHookIncome::instence;

namespace {

GameData& Record() { return *GameManager::gmInstence->gameData; }
void Save() { GameManager::gmInstence->SaveData(); }

int Saturate(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---------------------------------------------------------------- the keeper

OfflineTimeManager* OfflineTimeManager::Instance() {
  if (!_instance) {
    for (GameObject* root : Engine::Current().AllRoots()) {
      if (auto* keeper = root->GetComponentInChildren<OfflineTimeManager>()) {
        _instance = keeper;
        break;
      }
    }
  }
  return _instance.get();
}

void OfflineTimeManager::Awake() { ResumeStep(); }

void OfflineTimeManager::OnApplicationPause(bool paused) {
  if (paused) {
    StampStep();
    return;
  }
  ResumeStep();
  // The time in the background earns like the time in front; the ticker only counts the
  // seconds the game runs. (The measurement at creation is the start's, not this.)
  if (OnHookIncome* ticker = OnHookIncome::instence.get()) ticker->AddTimeAway(times);
}

void OfflineTimeManager::OnApplicationQuit() { StampStep(); }

void OfflineTimeManager::StampStep() {
  GameData& data = Record();
  if (OnHookIncome* ticker = OnHookIncome::instence.get())
    data.time += ticker->TakeUnbanked();
  else
    Log::Error("offline time: no idle-income ticker; nothing banked");
  data.lastTime = datestamp::Format(WallClock::NowUtc());
  Save();
}

void OfflineTimeManager::ResumeStep() {
  times = static_cast<float>(GetOfflineTimeToInt(TimeType::Second));
  Save();
}

int OfflineTimeManager::GetOfflineTimeToInt(TimeType type) {
  GameData& data = Record();
  const WallClock::Instant now = WallClock::NowUtc();
  if (data.lastTime.empty()) {
    data.lastTime = datestamp::Format(now);
    Log::Info(data.lastTime);
  }
  std::optional<WallClock::Instant> stamp = datestamp::Parse(data.lastTime);
  if (!stamp) {
    // A damaged or hand-edited save: count from now rather than guess a time away.
    Log::Error("offline time: the saved lastTime is not a date stamp; counting from now");
    data.lastTime = datestamp::Format(now);
    stamp = now;
  }
  Save();

  // Between the two instants, not their wall-clock readings: a daylight-saving switch or a
  // new time zone neither adds nor takes away an hour.
  const int64_t elapsed = (now - *stamp).count();
  constexpr int64_t kTicksPerSecond = 10'000'000;
  switch (type) {
    case TimeType::Hour:
      return Saturate(elapsed / (kTicksPerSecond * 3600));
    case TimeType::Second:
      return Saturate(elapsed / kTicksPerSecond);
    case TimeType::Minute:
    default:
      return Saturate(elapsed / (kTicksPerSecond * 60));
  }
}

// ---------------------------------------------------------------- the ticker

void OnHookIncome::Awake() {
  if (instence) {
    Destroy(gameObject());
    return;
  }
  DontDestroyOnLoad(gameObject());
  instence = this;
}

void OnHookIncome::Start() {
  // A copy made by a later scene still gets its first frame before it goes.
  if (instence.get() != this) return;
  StartCoroutine(StartStep());
}

Routine OnHookIncome::StartStep() {
  // The rate comes from the total build level, which the building controller counts in its
  // own start; at the end of the first frame every start of the scene has run.
  co_await WaitForEndOfFrame{};
  timeData = &Record();
  s = static_cast<float>(timeData->buildAllLevelNum) / 60.0f;
  float away = 0;
  if (OfflineTimeManager* keeper = OfflineTimeManager::Instance())
    away = keeper->times;
  else
    Log::Error("idle income: no offline keeper; no offline income");
  if (away > 1) timer = away * s;
  num = timeData->time + timer;
  if (num >= kStartCap) {
    num = kStartCap;
    OfferReward();
    co_return;
  }
  if (num > kOfferAbove) OfferReward();
  ticking = true;
  InvokeRepeating(
      "Times", [this] { Times(); }, 1.0f, 1.0f);
}

void OnHookIncome::Times() {
  timer += s;
  num = (timer - bankedTimer) + Data().time;
}

void OnHookIncome::SetTimeCountNum() { s = static_cast<float>(Data().buildAllLevelNum) / 60.0f; }

float OnHookIncome::TakeUnbanked() {
  const float fresh = timer - bankedTimer;
  bankedTimer = timer;
  return fresh;
}

void OnHookIncome::AddTimeAway(float seconds) {
  // Like the time away at start: only absences of two seconds or more; and nothing while
  // the cap at start holds the ticking still.
  if (!ticking || seconds <= 1) return;
  timer += seconds * s;
  num = (timer - bankedTimer) + Data().time;
}

void OnHookIncome::MarkCollected() {
  bankedTimer = timer;
  // The absence just paid ends now: a kill before the next pause must not pay it again.
  Data().lastTime = datestamp::Format(WallClock::NowUtc());
}

GameData& OnHookIncome::Data() {
  if (!timeData) timeData = &Record();
  return *timeData;
}

void OnHookIncome::OfferReward() {
  char line[64];
  std::snprintf(line, sizeof line, "idle income: offering %.2f coins", static_cast<double>(num));
  Log::Info(line);
  if (CanvasOnClick* hud = CanvasOnClick::instence.get())
    hud->ShowTimeReward();
  else
    Log::Error("idle income: no HUD to offer the timed reward");
}

}  // namespace bistrova
