#include "core/base_utils.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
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

// Which file a path holds: the same folder entry, untouched since we looked.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  off_t size;
  // Seconds and nanoseconds apart: a clock past 2262 overflows them as one count.
  long long modifiedS, modifiedNs, changedS, changedNs;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{st.st_dev,
                      st.st_ino,
                      st.st_size,
                      static_cast<long long>(st.st_mtim.tv_sec),
                      static_cast<long long>(st.st_mtim.tv_nsec),
                      static_cast<long long>(st.st_ctim.tv_sec),
                      static_cast<long long>(st.st_ctim.tv_nsec)};
}

// The last save this process wrote whole: its file, bytes and the file as it stood after.
// Several moments save an unchanged record in a row (the scene start does it three times),
// and each write costs two fsyncs; the same bytes are only written again when the file is
// no longer exactly the one we left.
struct LastWrite {
  std::string path;
  std::string bytes;
  FileIdentity identity{};
};

std::optional<LastWrite>& LastWritten() {
  static std::optional<LastWrite> last;
  return last;
}

}  // namespace

void BaseUtils::SaveGameData(GameData& gameData) {
  const std::string path = gameDataTotalPath();
  std::string bytes = save_format::Serialize(gameData);
  std::optional<LastWrite>& last = LastWritten();
  if (!lastSaveFailed_ && last && last->path == path && last->bytes == bytes && IdentityOf(path) == last->identity) {
    Log::Info("存档成功");
    return;
  }
  last.reset();
  // Both helpers log the cause of a failure themselves.
  if (!files::EnsureDir(gameDataPath()) || !files::WriteFileAtomic(path, bytes)) {
    lastSaveFailed_ = true;
    Log::Error("存档失败");
    return;
  }
  lastSaveFailed_ = false;
  if (const std::optional<FileIdentity> identity = IdentityOf(path))
    last = LastWrite{path, std::move(bytes), *identity};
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
