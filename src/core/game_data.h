#pragma once
// The persistent game-state record: every bit of progress and every setting that survives a
// restart. One instance per process (Shared()), saved whole by BaseUtils.
#include <cstdint>
#include <string>
#include <vector>

namespace bistrova {

struct GameData {
  // Declaration order is the key order of the save file's JSON text; keep it.
  int32_t orderCount = 0;
  int32_t levelNum = 0;
  int32_t coinNum = 0;
  int32_t plateNum = 0;
  std::vector<int> foodCountNum;
  bool newIn = false;
  std::vector<std::string> foodName;
  int32_t count = 0;
  // Three stage scores in play; a file may hold any length, kept as read.
  std::vector<int> eachPart;
  int32_t setLanguageNum = 0;
  bool isSetLanguage = false;
  bool isLine = false;
  std::vector<int> lineUpMark;
  float time = 0.0f;
  std::string lastTime;
  int32_t music = 0;
  int32_t sound = 0;
  int32_t buildAllLevelNum = 0;

  bool operator==(const GameData&) const = default;

  // The packaged initial record "GameData".
  static GameData Packaged();

  // The one process-wide record, made from the packaged values on first request and
  // shared by reference for the rest of the run.
  static GameData& Shared();
  // Puts the packaged values back into the shared record (same object, so references
  // held by tests stay valid).
  static void ResetSharedForTesting();
};

}  // namespace bistrova
