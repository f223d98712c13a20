#include "core/base_utils.h"

#include <filesystem>
#include <system_error>

#include "core/save_format.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace bistrova {

bool BaseUtils::lastSaveFailed_ = false;

std::string BaseUtils::gameDataPath() { return Application::persistentDataPath().string() + "/game_SaveData"; }

std::string BaseUtils::gameDataTxtName() { return "/Bistrova.text"; }

std::string BaseUtils::gameDataTotalPath() { return gameDataPath() + gameDataTxtName(); }

namespace {

// The path and bytes of the last file whose refused fields were reported: the boot scene
// and the director read the same file, and once is enough for the log and the copy.
std::string& ReportedFile() {
  static std::string file;
  return file;
}

}  // namespace

void BaseUtils::SaveGameData(GameData& gameData) {
  // Both helpers log the cause of a failure themselves.
  if (!files::EnsureDir(gameDataPath()) ||
      !files::WriteFileAtomic(gameDataTotalPath(), save_format::Serialize(gameData))) {
    lastSaveFailed_ = true;
    Log::Error("存档失败");
    return;
  }
  lastSaveFailed_ = false;
  Log::Info("存档成功");
}

GameData& BaseUtils::LoadGameData(GameData& gameData, LoadReport* report) {
  if (report) *report = {};
  const std::filesystem::path folder = gameDataPath();
  const std::filesystem::path path = gameDataTotalPath();
  // A save killed half-way leaves its temporary behind; nobody is writing at this moment.
  files::CleanStaleTemps(folder);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return gameData;

  std::string whyNot;
  const auto bytes = files::ReadFile(path, &whyNot);
  if (!bytes) {
    if (whyNot.empty()) return gameData;  // gone since we looked
    // Kept out of the way so the next save cannot replace bytes we could not even look at.
    files::MoveAside(path, "cannot be read (" + whyNot + ")");
    return gameData;
  }
  const auto result = save_format::Read(*bytes, gameData);
  if (!result.ok) {
    files::MoveAside(path, "is not a readable save file: " + result.error);
    return gameData;
  }
  if (report) {
    report->found = true;
    for (const auto& field : result.refused) report->refusedKeys.push_back(field.key);
  }
  if (!result.refused.empty()) {
    const std::string file = path.string() + '\0' + *bytes;
    if (ReportedFile() != file) {
      for (const auto& field : result.refused)
        Log::Error("读档: field \"" + field.key + "\": " + field.why + "; it keeps its value");
      // The file stays in place for the other fields; the next save replaces it.
      files::KeepCopy(path, *bytes, "has values the game cannot use");
      ReportedFile() = file;
    }
  }
  if (result.trailingBytes)
    Log::Error("读档: ignored " + std::to_string(result.trailingBytes) + " stray bytes after the end of " +
               path.string());
  Log::Info("读档成功");
  return gameData;
}

}  // namespace bistrova
