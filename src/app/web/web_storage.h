#pragma once
// The data folder in the browser: the virtual file system's folder, mirrored into IndexedDB.
// The mirror is read once before the game starts and written after every saved file, so a
// reload or a closed tab finds every coin.
#include <filesystem>
#include <functional>

namespace bistrova::web {

// Mounts IndexedDB at dir and fills it from the stored copy; ready runs once that is done
// (also when the store could not be read: the game then starts on defaults, logged).
void MountPersistent(const std::filesystem::path& dir, std::function<void()> ready);

// Pushes the folder to IndexedDB. One transaction per flush, made and committed before this
// returns (or once the database is open), so the stored copy holds the old or the new file and
// a browser killed soon after keeps it. A failed one is logged once, shown on the page and
// tried again; a tab that another tab took the game from does not write.
void FlushPersistent();

}  // namespace bistrova::web
