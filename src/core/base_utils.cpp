#include "core/base_utils.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/save_format.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/files.h"
#include "platform/log.h"

namespace bistrova {

bool BaseUtils::lastSaveFailed_ = false;

std::string BaseUtils::gameDataPath() { return Application::persistentDataPath().string() + "/game_SaveData"; }

std::string BaseUtils::gameDataTxtName() { return "/Bistrova.text"; }

std::string BaseUtils::gameDataTotalPath() { return gameDataPath() + gameDataTxtName(); }

namespace {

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

namespace {

std::string Quoted(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "\"" : ", \"") + k + "\"";
  return out;
}

std::string Summary(const std::string& bytes) {
  GameData record = GameData::Packaged();
  save_format::Read(bytes, record);
  return "day " + std::to_string(record.levelNum) + ", " + std::to_string(record.coinNum) + " coins";
}

std::string MovedText(const std::optional<std::filesystem::path>& to) {
  return to ? "; moved aside to " + to->string() : "";
}

// One line for a start that could not take the newest save as it is.
void ReportGeneration(const std::filesystem::path& path, const files::GenerationRead& read) {
  const std::string newest = path.string() + " " + read.newestProblem + MovedText(read.newestMovedTo);
  if (!read.bytes) {
    std::string line = "读档: " + newest;
    if (!read.previousProblem.empty())
      line += "; the previous save " + files::PreviousOf(path).string() + " " + read.previousProblem +
              MovedText(read.previousMovedTo);
    Log::Error(line + "; the game starts from the defaults");
  } else if (read.unverified) {
    Log::Error("读档: " + read.source.string() + " matches none of the digests beside it (" +
               (read.previous ? newest + "; " : std::string()) + "nothing better to read); read as it is (" +
               Summary(*read.bytes) + ")");
  } else if (!read.newestMovedTo && read.newestProblem == "is missing") {
    // A save cut short between its two renames: the previous generation is the latest.
    Log::Warning("读档: " + newest + "; read the previous save " + read.source.string() + " (" + Summary(*read.bytes) +
                 ")");
  } else {
    Log::Error("读档: " + newest + "; went back to the previous save " + read.source.string() + " (" +
               Summary(*read.bytes) + "); the progress of the last save is lost");
  }
}

// Whether the same report was given already this run: the boot scene and the director
// read the same file, and once is enough for the log and the copies.
bool ReportedBefore(const std::string& what) {
  static std::string last;
  if (last == what) return true;
  last = what;
  return false;
}

}  // namespace

void BaseUtils::SaveGameData(GameData& gameData) {
  const std::string path = gameDataTotalPath();
  std::string bytes = save_format::Serialize(gameData);
  std::optional<LastWrite>& last = LastWritten();
  // A purchase whose preference write failed goes with every save until it lands.
  if (Engine* engine = Engine::CurrentOrNull(); engine && engine->prefsLagging()) engine->prefs().Retry();
  if (!lastSaveFailed_ && last && last->path == path && last->bytes == bytes && IdentityOf(path) == last->identity) {
    Log::Info("存档成功");
    return;
  }
  last.reset();
  // Both helpers log the cause of a failure themselves.
  if (!files::EnsureDir(gameDataPath()) || !files::WriteGeneration(path, bytes)) {
    lastSaveFailed_ = true;
    Log::Error("存档失败");
    return;
  }
  lastSaveFailed_ = false;
  if (const std::optional<FileIdentity> identity = IdentityOf(path))
    last = LastWrite{path, std::move(bytes), *identity};
  Log::Info("存档成功");
}

std::optional<std::string> BaseUtils::ReadSaveBytes() {
  const std::filesystem::path path = gameDataTotalPath();
  const files::GenerationRead read = files::ReadGeneration(path, [](std::string_view bytes) {
    GameData scratch;
    const save_format::ReadResult r = save_format::Read(bytes, scratch);
    return r.ok ? std::string() : "is not a readable save file: " + r.error;
  });
  // The director reads again what the boot scene fell back to, the newest aside by then:
  // that is said once.
  if (!read.newestProblem.empty()) {
    const bool again =
        read.bytes && ReportedBefore(std::string("generation") + '\0' + read.source.string() + '\0' + *read.bytes);
    if (!again || read.newestMovedTo || !read.bytes) ReportGeneration(path, read);
  }
  return read.bytes;
}

GameData& BaseUtils::LoadGameData(GameData& gameData, LoadReport* report) {
  if (report) *report = {};
  const std::filesystem::path folder = gameDataPath();
  const std::filesystem::path path = gameDataTotalPath();
  // A save killed half-way leaves its temporary behind; nobody is writing at this moment.
  files::CleanStaleTemps(folder);
  const std::optional<std::string> bytes = ReadSaveBytes();
  if (!bytes) return gameData;
  const auto result = save_format::Read(*bytes, gameData);
  if (report) {
    report->found = true;
    for (const auto& field : result.refused) report->refusedKeys.push_back(field.key);
  }
  const bool odd = !result.refused.empty() || !result.missing.empty() || !result.unknown.empty();
  if (odd && !ReportedBefore(path.string() + '\0' + *bytes)) {
    for (const auto& field : result.refused)
      Log::Error("读档: field \"" + field.key + "\": " + field.why + "; it keeps its value");
    if (!result.missing.empty())
      Log::Error("读档: " + path.string() + " has no member " + Quoted(result.missing) + "; kept as they were");
    if (!result.unknown.empty())
      Log::Info("读档: " + path.string() + " has members the game does not know: " + Quoted(result.unknown) +
                "; ignored");
    // The file stays in place for the other fields; the next save replaces it.
    const bool onlyUnknown = result.refused.empty() && result.missing.empty();
    files::KeepCopy(path, *bytes,
                    !result.refused.empty() ? "has values the game cannot use"
                    : !onlyUnknown          ? "lacks members"
                                            : "has members the game does not know",
                    onlyUnknown ? LogLevel::Info : LogLevel::Error);
  }
  if (result.trailingBytes)
    Log::Error("读档: ignored " + std::to_string(result.trailingBytes) + " stray bytes after the end of " +
               path.string());
  Log::Info("读档成功");
  return gameData;
}

}  // namespace bistrova
