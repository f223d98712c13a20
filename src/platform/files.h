#pragma once
// Files on disk: the persistent data folder and the one atomic-write path that every
// persistent file (save file, preferences) goes through.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bistrova::files {

namespace fs = std::filesystem;

// The persistent data folder: the explicit folder if given, else $XDG_DATA_HOME/bistrova,
// else $HOME/.local/share/bistrova. Not created here.
fs::path ResolveDataDir(const std::optional<fs::path>& explicitDir);

// Creates the folder and its parents if missing. Errors are logged; returns success.
bool EnsureDir(const fs::path& dir);

// Replaces path's contents with bytes so that a kill at any moment leaves either the old
// or the new file: temporary file in the same folder, write, fsync, rename, fsync folder.
// On failure the previous file is untouched, the temporary is removed, an error line is
// logged and false is returned. Only if the final folder sync fails are the new contents
// already in place; false is still returned, as they might not survive a power cut.
bool WriteFileAtomic(const fs::path& path, std::string_view bytes);

// The most ReadFile takes; our files are a few kilobytes.
inline constexpr size_t kMaxReadBytes = 1 << 20;

// Whole file, or nullopt if it does not exist or cannot be read. Only plain files up to
// kMaxReadBytes are read; a folder, pipe, device or larger file counts as unreadable, and
// the open never blocks. Why it could not be read goes to whyNot if given, else to the log
// (a missing file is not an error and says nothing).
std::optional<std::string> ReadFile(const fs::path& path, std::string* whyNot = nullptr);

// Moves an unreadable file aside as "<name>.bad-<YYYYMMDD-HHMMSS>[-N]" in the same folder,
// logs it at error level and returns the new path (nullopt if even that failed).
std::optional<fs::path> MoveAside(const fs::path& path, std::string_view reason);

// Keeps a copy of bytes read from path as "<name>.bad-<YYYYMMDD-HHMMSS>[-N]" beside it,
// for a file that was read only in part; path itself stays. Logged at error level.
std::optional<fs::path> KeepCopy(const fs::path& path, std::string_view bytes, std::string_view reason);

// Removes temporaries left by an interrupted WriteFileAtomic in dir.
void CleanStaleTemps(const fs::path& dir);

// Test hook: when set, called before each atomic write; returning false makes that write
// fail as a full disk would (the error path runs for real).
using WriteFault = std::function<bool(const fs::path& target)>;
void SetWriteFaultForTesting(WriteFault fault);

// Called after each successful atomic write, on the writing thread. Where the data folder is
// only a mirror of another store (the browser's IndexedDB), the front end flushes it here.
using WrittenListener = std::function<void(const fs::path& target)>;
void SetWrittenListener(WrittenListener listener);

}  // namespace bistrova::files
