#pragma once
// The save file: where it lives, writing the record to it and reading it back.
#include <optional>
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

  // Writes the whole record as the newest generation (the file before it kept as the
  // previous one): a failed or interrupted save leaves the previous file as it was. Any
  // preference write that failed earlier is tried again first. The bytes of this process's last good write are not
  // written again while the file is still exactly the one it left and no write failed since.
  static void SaveGameData(GameData& gameData);
  // Whether the latest save of this process failed: what is on disk lags behind the game.
  static bool lastSaveFailed() { return lastSaveFailed_; }

  // Overwrites gameData from the save file if there is one and returns the same object.
  // The newest generation that reads is taken (see ReadSaveBytes); with none, gameData is
  // left as it was. A field whose value the game cannot use, or that the file lacks, keeps
  // its value (logged) and a copy of the file is kept aside; so are members the game does
  // not know, which are ignored. The report says whether a save file was read and which
  // fields kept their values.
  struct LoadReport {
    bool found = false;
    std::vector<std::string> refusedKeys;
  };
  static GameData& LoadGameData(GameData& gameData, LoadReport* report = nullptr);

  // The bytes of the newest usable generation of the save file (the newest, else the
  // previous one, a digest mismatch counting as unusable), nullopt if there is none. An
  // unusable newest file is moved aside and said so in one line.
  static std::optional<std::string> ReadSaveBytes();

 private:
  static bool lastSaveFailed_;
};

}  // namespace bistrova
