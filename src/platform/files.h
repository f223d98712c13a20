#pragma once
// Files on disk: the persistent data folder and the one atomic-write path that every
// persistent file (save file, preferences) goes through.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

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

// Generations: path holds the newest bytes, PreviousOf(path) the ones before, and
// DigestOf(path) a small sidecar listing the digests of the bytes either may hold, so a file
// that was damaged but still parses is told apart. A file with no sidecar beside it (an
// older version's, or one put there by hand) is trusted as it is.
fs::path PreviousOf(const fs::path& path);  // "<name>.prev"
fs::path DigestOf(const fs::path& path);    // "<name>.sum"
uint64_t Digest(std::string_view bytes);
// "<16 hex digits of Digest> <size>": one line of the sidecar.
std::string DigestLine(std::string_view bytes);
// The digest lines of a sidecar, or nullopt when the text is not one.
std::optional<std::vector<std::string>> ParseDigests(std::string_view text);

// Writes bytes as the newest generation of path, the file there becoming the previous one:
// temporary and sidecar written, renames, then both files and the folder synced (one disk
// flush in all). A kill or a power cut at any moment leaves the newest or the previous
// generation readable. Fails like WriteFileAtomic, leaving what was there; a sync that fails
// after the renames leaves the new bytes in place, the file before them as the previous one.
bool WriteGeneration(const fs::path& path, std::string_view bytes);

// Why bytes are not a usable file of this kind; empty when they are.
using GenerationCheck = std::function<std::string(std::string_view bytes)>;
struct GenerationRead {
  std::optional<std::string> bytes;                        // nullopt: no generation could be used (or none exists)
  fs::path source;                                         // the file they came from
  bool previous = false;                                   // ... the previous generation, the newest being unusable
  bool unverified = false;                                 // the sidecar vouches for no generation: read as it is
  bool digestUnreadable = false;                           // the sidecar is damaged: everything is read unchecked
  std::string newestProblem;                               // why the newest was not taken ("" if it was)
  std::string previousProblem;                             // why the previous was not taken either, when neither was
  std::optional<fs::path> newestMovedTo, previousMovedTo;  // where unusable bytes went
  bool stuck = false;  // an unusable file could not be moved aside: writing would lose it
};
// The newest usable generation of path. Unusable generations that were not taken are moved
// aside (quietly: the caller says it all in one line).
GenerationRead ReadGeneration(const fs::path& path, const GenerationCheck& check);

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
// The same without the log line, for a caller that says it in its own; why it failed goes
// to error.
std::optional<fs::path> MoveAsideQuietly(const fs::path& path, std::string* error);

// Keeps a copy of bytes read from path as "<name>.bad-<YYYYMMDD-HHMMSS>[-N]" beside it,
// for a file that was read only in part; path itself stays. Logged at the given level.
std::optional<fs::path> KeepCopy(const fs::path& path, std::string_view bytes, std::string_view reason,
                                 LogLevel level = LogLevel::Error);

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
