/*
 * Records a running game into a replay file: a header with its start, then input, pauses, clock
 * readings, screen sizes and frame lengths in the order they happen. The hooks and listeners
 * encode into pending_, and Flush moves that to disk at each frame, at a quit and at the end. Open
 * sets the clock hook, so it belongs before the session starts; Attach follows once there is an
 * engine. Frame comes before each step, as it returns the delta to step with, and Finish ends the
 * file.
 */
#include "app/runner/replay/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/runner/progress_file.h"
#include "platform/ads/ad_config.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/wall_clock.h"

namespace bistrova::replay {
namespace {

void SayMissing(const std::optional<std::string>& bytes, const std::string& what, const std::string& why) {
  // Missing bytes without a reason are not worth a warning; only a reason is logged.
  if (!bytes && !why.empty()) Log::Warning("replay: the " + what + " is recorded as missing: " + why);
}

// The locale the game will take: the command line's, else the environment's (as the
// loading scene reads it).
std::string EffectiveLocale(const std::optional<std::string>& given) {
  // An empty locale counts as none, here and in the environment: with LC_ALL empty, LC_MESSAGES
  // unset and LANG fr_FR, the result is "fr_FR".
  if (given && !given->empty()) return *given;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "";
}

}  // namespace

Header Recorder::HeaderFor(const SessionOptions& s) {
  Header h;
  h.seed = s.seed;
  h.locale = EffectiveLocale(s.locale);
  h.ads = s.ads;
  // With no network chosen, the environment's choice is written down, so a replay does not depend
  // on the environment it runs in.
  h.pangle = s.adNetwork ? *s.adNetwork == AdNetworkChoice::Pangle
                         : AdNetworkConfig::FromEnvironment().network == AdNetworkChoice::Pangle;
  h.screenWidth = s.screenWidth;
  h.screenHeight = s.screenHeight;
  h.systemReducedMotion = s.systemAsksReducedMotion;
  // What the game will read at its start: the newest usable generation of each.
  std::string why;
  h.save = progress_file::SaveBytes(s.dataDir, &why);
  SayMissing(h.save, "save file", why);
  // Cleared so that a reason left by the save file is not logged for the preferences.
  why.clear();
  h.prefs = progress_file::PrefsBytes(s.dataDir, &why);
  SayMissing(h.prefs, "preference file", why);
  return h;
}

Recorder::Recorder(std::filesystem::path file, int fd, bool quantize)
    : file_(std::move(file)), fd_(fd), quantize_(quantize) {}

std::unique_ptr<Recorder> Recorder::Open(const std::filesystem::path& file, const Header& header, bool quantize,
                                         std::string* error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot write the replay file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<Recorder> r(new Recorder(file, fd, quantize));
  r->pending_ = r->writer_.Header(header);
  r->width_ = header.screenWidth;
  r->height_ = header.screenHeight;
  // The header reaches the disk before the game runs, so a recording that breaks off early still
  // has its start.
  r->Flush();
  // The hooks keep this bare pointer, so they must be cleared before the recorder goes; the
  // destructor does that through Detach.
  Recorder* self = r.get();
  WallClock::SetReadingHook({[self](WallClock::Instant read) {
                               self->writer_.ClockNow(read.time_since_epoch().count(), self->pending_);
                               return read;
                             },
                             [self](WallClock::Instant, std::chrono::seconds read) {
                               self->writer_.ClockOffset(static_cast<int32_t>(read.count()), self->pending_);
                               return read;
                             }});
  return r;
}

Recorder::~Recorder() {
  Detach();
  if (fd_ >= 0) {
    // Without a Finish, what is pending is still written, but no end record. After a Finish fd_ is
    // -1, so the file is not closed twice.
    Flush();
    ::close(fd_);
  }
}

void Recorder::Attach(Engine& engine) {
  engine_ = &engine;
  if (Input* input = engine.GetModule<Input>())
    listener_ = input->AddListener([this](const InputEvent& e) {
      writer_.Input(e, pending_);
      // Returning true lets the event go on to the game, where the player's listener returns false
      // to keep live events out.
      return true;
    });
  engine.SetPauseGate([this](bool paused) {
    writer_.Pause(paused, pending_);
    return true;
  });
  engine.SetQuitListener([this] {
    writer_.Quit(pending_);
    // No other frame may follow a quit, so the record is written now.
    Flush();
  });
}

void Recorder::Detach() {
  // Comes before the engine test because Open sets this hook even if Attach never runs.
  WallClock::ClearReadingHook();
  if (!engine_) return;
  if (Input* input = engine_->GetModule<Input>(); input && listener_) input->RemoveListener(listener_);
  engine_->SetPauseGate({});
  engine_->SetQuitListener({});
  engine_ = nullptr;
}

float Recorder::Frame(float dt) {
  // A new size is written ahead of the frame, so the player has it when it reaches that frame and
  // can resize before stepping.
  if (engine_ && (engine_->screenWidth() != width_ || engine_->screenHeight() != height_)) {
    width_ = engine_->screenWidth();
    height_ = engine_->screenHeight();
    writer_.Screen(width_, height_, pending_);
  }
  // The writer may change the delta when quantize_ is set. The game must step with the returned
  // value, or the replay would step with a different one.
  dt = writer_.Frame(dt, quantize_, pending_);
  ++frames_;
  Flush();
  return dt;
}

void Recorder::Finish(std::optional<std::string> frontPrefs) {
  // Detached first, so that no input or clock reading lands after the closing records.
  Detach();
  if (fd_ < 0) return;
  if (frontPrefs) writer_.FrontPrefs(*frontPrefs, pending_);
  writer_.End(pending_);
  Flush();
  // A write that succeeded may still sit in the system's cache; fsync asks for it to be on disk.
  if (!failed_ && ::fsync(fd_) != 0)
    Log::Warning("replay: " + file_.string() + " may not be on disk: " + std::strerror(errno));
  ::close(fd_);
  fd_ = -1;
  if (!failed_)
    Log::Info("replay: recorded " + std::to_string(frames_) + " frames, " + std::to_string(written_) + " bytes, into " +
              file_.string());
}

void Recorder::Flush() {
  if (pending_.empty() || fd_ < 0) return;
  if (failed_) {
    // After a failure the records are thrown away, or pending_ would grow for the rest of the
    // game.
    pending_.clear();
    return;
  }
  size_t done = 0;
  // One write may take only a part: of 10000 bytes with 4096 taken, the next call starts at 4096
  // with 5904 left. A call interrupted by a signal is simply repeated.
  while (done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The game goes on; the file keeps what it has and plays up to there.
      Log::Error("replay: writing " + file_.string() + " failed (" + std::strerror(errno) +
                 "); the recording stops here");
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
  written_ += done;
  pending_.clear();
}

}  // namespace bistrova::replay
