#pragma once
// The command line's --record and --replay around a session: headless here, and the pieces
// the window's main() and the browser put together the same way.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/command_line.h"
#include "app/runner/replay/player.h"
#include "app/runner/replay/recorder.h"

namespace bistrova::replay {

// Reads and checks a replay file. A refusal prints one line on stderr and gives nullopt; a
// cut file prints one line saying how far it plays.
std::optional<Replay> LoadReplay(const std::filesystem::path& file);

// The folder a replay runs on: --data-dir, which must not hold a save or preferences (the
// replay would replace them), or a fresh temporary folder, removed when this goes.
class ReplayFolder {
 public:
  explicit ReplayFolder(const Options& options);
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path dir_;
  bool temporary_ = false;
  std::string error_;
};

// Opens --record's file for a session about to start (null, with one line on stderr, when
// it cannot be written).
std::unique_ptr<Recorder> StartRecording(const Options& options, const SessionOptions& session, bool quantize);

// Plays a replay headless on dir; returns the exit code (0, or 1 when it could not start).
int RunReplayHeadless(const Options& options, Replay replay, const std::filesystem::path& dir);

}  // namespace bistrova::replay
