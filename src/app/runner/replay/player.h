#pragma once
// --replay: plays a replay file again. The data folder gets the recorded start's save and
// preference bytes, the session the recorded settings; then each step applies the records
// up to the next frame and steps it with the recorded delta, every clock reading is
// answered from the file, and live input, pauses and resumes are kept out of the game.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "app/runner/game_session.h"
#include "app/runner/replay/order_lines.h"
#include "app/runner/replay/replay_file.h"
#include "platform/engine.h"

namespace bistrova::replay {

class Player {
 public:
  explicit Player(Replay replay);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // The session the recording ran, on dataDir.
  SessionOptions Session(const std::filesystem::path& dataDir) const;
  // Puts the start's save and preference files in dataDir (only these two names, only
  // there), removing any there the start had none of. False with *error when a write fails.
  bool PrepareFolder(const std::filesystem::path& dataDir, std::string* error) const;
  // Answers the clock from the file from now on; the session must not be started before.
  void HookClock();
  void Attach(Engine& engine);
  // Lets go of the engine (before it goes) and of the clock.
  void Detach();

  // Applies the records up to the next frame and steps it; false once the file has no
  // more frames (the recorded quit step, if any, has then run).
  bool Step(GameSession& session);
  // From now on the game runs on its own (a picture of a moment): the clock is the real
  // one again and the file is left where it is.
  void LetGo();
  bool finished() const { return next_ >= replay_.records.size(); }
  // The recording ran its quit step, and so has the replay.
  bool quitPlayed() const { return quitPlayed_; }
  const Replay& replay() const { return replay_; }
  int orders() const { return lines_.orders(); }
  // The game read the clock where the recording had not (or not there): it has drifted.
  bool drifted() const { return drifted_; }

 private:
  void Apply(const Record& r, GameSession& session);
  void Drift(const std::string& what);
  void Finish();

  Replay replay_;
  std::size_t next_ = 0;
  Engine* engine_ = nullptr;
  int listener_ = 0;
  int width_ = 0, height_ = 0;  // the recorded screen
  bool applyingPause_ = false;
  bool quitPlayed_ = false;
  bool drifted_ = false;
  bool finishedOnce_ = false;
  std::optional<std::string> frontPrefs_;
  std::filesystem::path dataDir_;
  OrderLines lines_;
};

}  // namespace bistrova::replay
