#pragma once
// Portable progress: the save file's bytes and the preferences in one file, with a format
// version and a CRC-32, to carry a game between the desktop and the browser. Import checks
// the whole file with the game's own readers before anything on disk changes, and keeps the
// progress it replaces beside it. README's "Progress files" section is the format.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bistrova::progress_file {

inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kMagic = "BISTROVA PROGRESS";
// A save and a preference file at their largest, and the lines around them.
inline constexpr size_t kMaxBytes = (size_t{2} << 20) + 4096;

// What a progress file holds, as the import shows it before replacing anything.
struct Summary {
  int day = 0;
  int coins = 0;
  int buildLevel = 0;
};

struct Contents {
  std::string save;
  std::string prefs;  // without the window's own size and place
  Summary summary;
};

// Why a file is refused, for the player's message.
enum class Refusal { None, Oversized, Foreign, FutureVersion, Cut, Damaged, BadValues };

struct Checked {
  std::optional<Contents> contents;
  Refusal refusal = Refusal::None;
  std::string why;  // one line, English, for the log and the command line
};

// The bytes of the save file or the preference file as the game will read them: the newest
// usable generation (an unusable newest one is moved aside, as the game would); nullopt
// when there is none, with *why set when one was there but could not be used.
std::optional<std::string> SaveBytes(const std::filesystem::path& dataDir, std::string* why = nullptr);
std::optional<std::string> PrefsBytes(const std::filesystem::path& dataDir, std::string* why = nullptr);

// The file's bytes for a data folder's save and preferences (nullopt and *why when the
// folder has no save to export).
std::optional<std::string> Export(const std::filesystem::path& dataDir, std::string* why);
std::string Build(std::string_view save, std::string_view prefs);
// Checks everything: size, kind, version, framing, CRC, and that the save and the
// preferences read whole with the game's readers, every field in range.
Checked Check(std::string_view bytes);

// Replaces the data folder's save and preferences with the checked contents; the old ones
// are kept beside them as "<name>.before-import-<timestamp>". The preferences keep this
// device's window size and place. False (logged, *why) when a write failed; whatever was
// written by then is undone as far as the backups allow.
bool Import(const std::filesystem::path& dataDir, const Contents& contents, std::string* why);

// The command line's --export and --import: one line on stdout or stderr; exit code 0 done,
// 1 the folder could not be read or written, 2 a file refused.
int RunExport(const std::filesystem::path& dataDir, const std::filesystem::path& file);
int RunImport(const std::filesystem::path& dataDir, const std::filesystem::path& file);

}  // namespace bistrova::progress_file
