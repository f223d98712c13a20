#pragma once
// The save file: where it lives, writing the record to it and reading it back.
#include <string>
#include <vector>

#include "core/game_data.h"

namespace bistrova {

class BaseUtils {
 public:
  // Worked out from the persistent data folder at each call: the folder is a command-line
  // setting and tests switch it, so it must not be frozen at first use.
  static std::string gameDataPath();       // <data>/game_SaveData
  static std::string gameDataTxtName();    // "/Bistrova.text"
  static std::string gameDataTotalPath();  // gameDataPath() + gameDataTxtName()

  // Writes the whole record atomically: a failed or interrupted save leaves the previous
  // file as it was. The bytes of this process's last good write are not written again while
  // the file is still exactly the one it left and no write failed since.
  static void SaveGameData(GameData& gameData);
  // Whether the latest save of this process failed: what is on disk lags behind the game.
  static bool lastSaveFailed() { return lastSaveFailed_; }

  // Overwrites gameData from the save file if there is one and returns the same object.
  // A file that cannot be read is moved aside (logged) and gameData is left as it was. A
  // field whose value the game cannot use keeps its value (one error line each) and a copy
  // of the file is kept aside. The report says whether a save file was read and which
  // fields kept their values.
  struct LoadReport {
    bool found = false;
    std::vector<std::string> refusedKeys;
  };
  static GameData& LoadGameData(GameData& gameData, LoadReport* report = nullptr);

 private:
  static bool lastSaveFailed_;
};

}  // namespace bistrova
