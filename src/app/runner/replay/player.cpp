/*
 * Drives a game session from the records of a replay file, so that it gets the recorded input,
 * clock readings and frame lengths. Step and the clock hooks advance the same index, next_: Step
 * takes records up to and including a frame, and the readings made while that frame runs take the
 * clock records after it. The order of calls is PrepareFolder, HookClock before the session
 * starts, Attach once there is an engine, Step until it returns false, and Detach while the engine
 * still lives.
 */
#include "app/runner/replay/player.h"

#include <system_error>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui/event_system.h"
#include "platform/wall_clock.h"

namespace bistrova::replay {
namespace {

// The only two files a replay writes, both inside the data folder it runs on.
std::filesystem::path SavePath(const std::filesystem::path& dir) { return dir / "game_SaveData" / "Bistrova.text"; }
std::filesystem::path PrefsPath(const std::filesystem::path& dir) { return dir / "prefs.json"; }

bool PutStartFile(const std::filesystem::path& path, const std::optional<std::string>& bytes, std::string* error) {
  if (!bytes) {
    std::error_code ec;
    // No bytes means the recorded start had no such file. Removing a file that is not there leaves
    // ec clear, so an empty folder passes.
    std::filesystem::remove(path, ec);
    if (ec && error) *error = "cannot remove " + path.string() + ": " + ec.message();
    return !ec;
  }
  // As the game writes them, so the digest beside each vouches for it.
  if (!files::EnsureDir(path.parent_path()) || !files::WriteGeneration(path, *bytes)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

// The sizes are read from replay_, as the parameter has been moved from by then; this needs
// replay_ declared before them in the class.
Player::Player(Replay replay)
    : replay_(std::move(replay)), width_(replay_.header.screenWidth), height_(replay_.header.screenHeight) {}

void Player::LetGo() { WallClock::ClearReadingHook(); }

// The engine may be gone by now: Detach lets go of it while it lives.
Player::~Player() { WallClock::ClearReadingHook(); }

void Player::Detach() {
  WallClock::ClearReadingHook();
  if (engine_) {
    if (Input* input = engine_->GetModule<Input>(); input && listener_) input->RemoveListener(listener_);
    engine_->SetPauseGate({});
  }
  // With engine_ cleared, a second Detach does not touch an engine that may be gone.
  engine_ = nullptr;
}

SessionOptions Player::Session(const std::filesystem::path& dataDir) const {
  const Header& h = replay_.header;
  SessionOptions s;
  s.dataDir = dataDir;
  s.seed = h.seed;
  // An empty recorded locale leaves the option as it is by default.
  if (!h.locale.empty()) s.locale = h.locale;
  s.ads = h.ads;
  s.adNetwork = h.pangle ? AdNetworkChoice::Pangle : AdNetworkChoice::AdMob;
  s.screenWidth = h.screenWidth;
  s.screenHeight = h.screenHeight;
  s.systemAsksReducedMotion = h.systemReducedMotion;
  // Progress files a replayed run writes stay in its own folder.
  s.progressFolder = dataDir / "Downloads";
  return s;
}

bool Player::PrepareFolder(const std::filesystem::path& dataDir, std::string* error) const {
  if (!files::EnsureDir(dataDir)) {
    if (error) *error = "cannot make the data folder " + dataDir.string();
    return false;
  }
  return PutStartFile(SavePath(dataDir), replay_.header.save, error) &&
         PutStartFile(PrefsPath(dataDir), replay_.header.prefs, error);
}

void Player::HookClock() {
  // A hook takes the next record only if it is of its own kind. Otherwise next_ stays, the real
  // reading passes through and the drift is noted; if a frame was next, Step still finds it.
  WallClock::SetReadingHook(
      {[this](WallClock::Instant read) {
         if (next_ < replay_.records.size() && replay_.records[next_].type == RecordType::ClockNow)
           return WallClock::Instant{WallClock::Ticks{replay_.records[next_++].ticks}};
         Drift("the game read the clock where the recording did not");
         return read;
       },
       [this](WallClock::Instant, std::chrono::seconds read) {
         if (next_ < replay_.records.size() && replay_.records[next_].type == RecordType::ClockOffset)
           return std::chrono::seconds{replay_.records[next_++].offsetSeconds};
         Drift("the game read the time zone where the recording did not");
         return read;
       }});
}

void Player::Attach(Engine& engine) {
  engine_ = &engine;
  // Only the file plays: the window's own pointer, keys, focus changes stay out.
  if (Input* input = engine.GetModule<Input>()) listener_ = input->AddListener([](const InputEvent&) { return false; });
  // The gate refuses pauses and resumes except while Apply plays a recorded one, when
  // applyingPause_ is true.
  engine.SetPauseGate([this](bool) { return applyingPause_; });
}

void Player::Drift(const std::string& what) {
  // Only the first mismatch is logged, since later ones may just follow from it.
  if (!drifted_)
    Log::Error("replay: " + what + " (record " + std::to_string(next_) + "); it no longer follows the file");
  drifted_ = true;
}

void Player::Apply(const Record& r, GameSession& session) {
  Engine& engine = session.engine();
  switch (r.type) {
    case RecordType::Touch:
    case RecordType::MouseMove:
    case RecordType::MouseButton:
    case RecordType::Key:
      if (Input* input = engine.GetModule<Input>()) input->QueueUnheard(r.input);
      break;
    case RecordType::Screen:
      width_ = r.width;
      height_ = r.height;
      break;
    case RecordType::Pause:
      applyingPause_ = true;
      engine.SetPaused(r.paused);
      applyingPause_ = false;
      break;
    case RecordType::FrontPrefs:
      frontPrefs_ = r.bytes;
      break;
    case RecordType::ClockNow:
    case RecordType::ClockOffset:
      // The hooks take clock records as the game reads the clock, so one that gets here was left
      // over: the game made fewer readings than the recording. It is skipped and play goes on.
      Drift("the recording read the clock where the game did not");
      break;
    case RecordType::Quit:
      quitPlayed_ = true;
      session.Quit();
      break;
    default:
      break;
  }
}

bool Player::Step(GameSession& session) {
  dataDir_ = session.options().dataDir;
  while (next_ < replay_.records.size()) {
    // next_ moves on before the record is played, because the clock hooks read from next_ while
    // session.Step runs below.
    const Record& r = replay_.records[next_++];
    if (r.isFrame()) {
      Engine& engine = session.engine();
      // Frames after the quit are passed over without a step, but the loop goes on so that later
      // records, such as the window's preferences, are still applied.
      if (engine.quitRequested()) continue;
      // The recorded screen, whatever the window's is (it may not be the same on this display).
      if (engine.screenWidth() != width_ || engine.screenHeight() != height_) {
        engine.SetScreenSize(width_, height_);
        EventSystem::UpdateCanvases(engine);
      }
      session.Step(r.dt);
      lines_.AfterFrame();
      return true;
    }
    Apply(r, session);
  }
  Finish();
  return false;
}

void Player::Finish() {
  // Step may be called again after the end and comes here each time; the preferences are written
  // just once.
  if (finishedOnce_) return;
  finishedOnce_ = true;
  // What the window left in the preferences after the game had quit (its size and place).
  if (frontPrefs_ && !files::WriteGeneration(PrefsPath(dataDir_), *frontPrefs_))
    Log::Error("replay: the window's preferences could not be written");
}

}  // namespace bistrova::replay
