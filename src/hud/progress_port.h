#pragma once
// What the progress panel asks of the build it runs in. The desktop writes progress files
// the player names into a folder and reads them back from it; the browser downloads them
// and opens the page's file picker. The runner installs the desktop's, the browser front
// end its own; with none installed the panel says so and does nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bistrova {

class ProgressPort {
 public:
  // Why a press could not do what it asked; each has the player's message in the string tables.
  enum class Why {
    None,
    Oversized,
    Foreign,
    FutureVersion,
    Cut,
    Damaged,
    BadValues,
    Unreadable,       // the file could not be opened
    Missing,          // no file of that name in the folder
    BadName,          // not a plain file name
    NothingToExport,  // no saved game yet
    WriteFailed,      // the export or the import could not write
    Unavailable,      // this build cannot do it
  };
  struct Summary {
    int day = 0;
    int coins = 0;
    int buildLevel = 0;
  };
  struct Answer {
    bool ok = false;
    bool pending = false;  // the browser's picker or download is still under way
    Why why = Why::None;
    std::string where;  // the file written, as the player reads it
    Summary summary;    // a checked file's contents
  };

  virtual ~ProgressPort() = default;

  // Files named by the player in a folder (desktop), or downloads and a picker (browser).
  virtual bool namesFiles() const = 0;
  // The folder where exports go, as the player reads it ("~/Downloads").
  virtual std::string folder() const { return {}; }
  // The progress files there, newest first, at most `most`.
  virtual std::vector<std::string> Found(size_t /*most*/) { return {}; }
  // Writes the progress to a file of that name in the folder (desktop; the extension added)
  // or downloads it (browser: the name is not used).
  virtual Answer Export(const std::string& name) = 0;
  // Checks the file of that name in the folder (desktop), or opens the picker (browser:
  // pending, then Picked()). A checked file waits for Replace or Forget.
  virtual Answer Check(const std::string& name) = 0;
  // The browser's picked file once checked; nullopt while the picker is open.
  virtual std::optional<Answer> Picked() { return std::nullopt; }
  // Replaces the progress with the checked file's, the old one kept as a backup.
  virtual Answer Replace() = 0;
  virtual void Forget() = 0;
  // After Replace the build starts again on the new progress itself (the browser reloads
  // the page); otherwise the game loads it in place.
  virtual bool restartsAfterReplace() const { return false; }
  // This run is being recorded, and "Save a replay" can hand the recording over.
  virtual bool recording() const { return false; }
  virtual Answer SaveReplay() { return {false, false, Why::Unavailable, {}, {}}; }

  static ProgressPort* Get();
  static void Install(std::unique_ptr<ProgressPort> port);
};

}  // namespace bistrova
