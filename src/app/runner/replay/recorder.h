#pragma once
// --record: writes a replay file as the game runs. The header is written when it opens,
// before the session starts; from then on every clock reading is noted, and once attached
// to the engine every queued input event, pause and resume, screen size and frame delta.
// Bytes reach the file at each frame, so a kill leaves a file that plays up to it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/game_session.h"
#include "app/runner/replay/replay_file.h"
#include "platform/engine.h"

namespace bistrova::replay {

class Recorder {
 public:
  // The header of a session about to start: its settings and the data folder's save and
  // preference bytes as they are now.
  static Header HeaderFor(const SessionOptions& session);
  // Creates file (replacing it) and writes the header; null with *error on failure.
  // quantize: frame deltas are measured (window, browser) and are rounded to 0.1 ms.
  static std::unique_ptr<Recorder> Open(const std::filesystem::path& file, const Header& header, bool quantize,
                                        std::string* error);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Call Finish before the engine goes.
  void Attach(Engine& engine);
  // Before each step: notes the screen size and the frame; returns the delta to step with.
  float Frame(float dt);
  // The run is over (after the quit step and the front end's own writes): frontPrefs, when
  // given, are the preference file's bytes the front end left. The file is closed.
  void Finish(std::optional<std::string> frontPrefs = std::nullopt);

  const std::filesystem::path& file() const { return file_; }
  uint64_t bytesWritten() const { return written_; }
  long frames() const { return frames_; }

 private:
  Recorder(std::filesystem::path file, int fd, bool quantize);
  void Flush();
  void Detach();

  std::filesystem::path file_;
  int fd_ = -1;
  bool quantize_ = false;
  bool failed_ = false;
  Writer writer_;
  std::string pending_;
  Engine* engine_ = nullptr;
  int listener_ = 0;
  int width_ = 0, height_ = 0;
  long frames_ = 0;
  uint64_t written_ = 0;
};

}  // namespace bistrova::replay
