/*
 * Connects the command line's record and replay options to a session: it loads and checks a replay
 * file, provides the folder the replay runs in, opens the recorder, and plays a replay without a
 * window. Problems are printed as one line on stderr and passed on as an empty result or an exit
 * code, except that ReplayFolder only keeps its message. Its error() therefore has to be checked
 * before dir() is used.
 */
#include "app/runner/replay/replay_run.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

#include "app/runner/headless.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/quit_signal.h"

namespace bistrova::replay {
namespace {
// Replay files are larger than the game's own files: read them apart from files::ReadFile.
std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    *why = ec ? ec.message() : "not a plain file";
    return std::nullopt;
  }
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    *why = "cannot be opened";
    return std::nullopt;
  }
  std::string bytes;
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.append(buf, n);
    // Stops reading at most one buffer past the limit. The oversized string is returned as it is,
    // and Parse refuses it by its size.
    if (bytes.size() > kMaxReplayBytes) break;
  }
  // The error flag belongs to the stream, so it has to be read before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    *why = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}
}  // namespace

std::optional<Replay> LoadReplay(const std::filesystem::path& file) {
  std::string why;
  const std::optional<std::string> bytes = ReadWhole(file, &why);
  if (!bytes) {
    std::fprintf(stderr, "bistrova: the replay %s %s\n", file.c_str(), why.c_str());
    return std::nullopt;
  }
  ReadResult read = Parse(*bytes);
  if (!read.replay) {
    std::fprintf(stderr, "bistrova: the replay %s %s\n", file.c_str(), read.error.c_str());
    return std::nullopt;
  }
  if (!read.notice.empty()) std::fprintf(stderr, "bistrova: the replay %s %s\n", file.c_str(), read.notice.c_str());
  // A member of a local is not moved on return by itself; without std::move all the records would
  // be copied.
  return std::move(read.replay);
}

ReplayFolder::ReplayFolder(const Options& options) {
  if (options.dataDir) {
    dir_ = *options.dataDir;
    std::error_code ec;
    // The .prev files count as progress too. If several names exist, the message shows the last
    // one found.
    for (const char* name :
         {"game_SaveData/Bistrova.text", "game_SaveData/Bistrova.text.prev", "prefs.json", "prefs.json.prev"})
      if (std::filesystem::exists(dir_ / name, ec))
        error_ = "the replay starts from its own progress: " + dir_.string() + " already holds some (" + name +
                 "); give an empty folder";
    return;
  }
  std::string tmpl = (std::filesystem::temp_directory_path() / "bistrova-replay-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and tmpl holds the real
  // folder name afterwards.
  if (!::mkdtemp(tmpl.data())) {
    error_ = "no temporary folder for the replay";
    return;
  }
  dir_ = tmpl;
  // Set only once the folder has been created here, so the destructor never removes one given with
  // --data-dir.
  temporary_ = true;
}

ReplayFolder::~ReplayFolder() {
  std::error_code ec;
  if (temporary_) std::filesystem::remove_all(dir_, ec);
}

// Null means either that no recording was asked for, which prints nothing, or that the file could
// not be opened. A caller tells them apart by options.record.
std::unique_ptr<Recorder> StartRecording(const Options& options, const SessionOptions& session, bool quantize) {
  if (!options.record) return nullptr;
  std::string error;
  auto recorder = Recorder::Open(*options.record, Recorder::HeaderFor(session), quantize, &error);
  if (!recorder) std::fprintf(stderr, "bistrova: %s\n", error.c_str());
  return recorder;
}

int RunReplayHeadless(const Options& options, Replay replay, const std::filesystem::path& dir) {
  Player player(std::move(replay));
  std::string error;
  if (!player.PrepareFolder(dir, &error)) {
    std::fprintf(stderr, "bistrova: %s\n", error.c_str());
    return 1;
  }
  // The clock is hooked before GameSession is built because a recording notes clock readings from
  // before its session starts. Player is declared first, so it also outlives the session.
  player.HookClock();
  GameSession session(player.Session(dir));
  player.Attach(session.engine());
  const double limit = options.seconds ? *options.seconds : -1.0;
  while (!quit_signal::Received()) {
    // The small margin absorbs rounding in the summed frame times: with a limit of 2 seconds, a
    // time of 1.9999999995 already counts as reached.
    if (limit >= 0 && session.engine().time() >= limit - 1e-9) break;
    if (!player.Step(session)) break;
  }
  // Stopped early (a signal, --seconds): the player's quit step, as any run ends. A file cut
  // by a kill had none, and neither has its replay.
  if (!player.finished() && !session.engine().quitRequested()) session.Quit();
  Log::Info("replay: played " + std::to_string(session.engine().frameCount()) + " frames, " +
            std::to_string(player.orders()) + " orders");
  player.Detach();
  // Drift is reported ahead of a failed save, so a run with both returns kReplayDriftExit.
  if (player.drifted()) {
    std::fprintf(stderr, "bistrova: the replay drifted from its file (see the log)\n");
    return kReplayDriftExit;
  }
  if (!ProgressSaved(session.engine())) {
    std::fprintf(stderr, "bistrova: progress could not be saved to %s (see the log for why)\n", dir.c_str());
    return kNotSavedExit;
  }
  return 0;
}

}  // namespace bistrova::replay
