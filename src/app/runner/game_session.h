#pragma once
// One run of the game: the engine with the content registered, started on the loading
// scene. The headless runner, the window front end, tests and benchmarks all play
// through it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/command_line.h"
#include "platform/ads/ad_config.h"
#include "platform/engine.h"

namespace bistrova {

struct SessionOptions {
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  std::optional<std::string> locale;  // device locale; nullopt: from the environment
  AdMode ads = AdMode::Fill;
  std::optional<AdNetworkChoice> adNetwork;  // nullopt: from the environment
  int screenWidth = 1080;
  int screenHeight = 1920;
  float asyncLoadSeconds = 0.5f;
  bool loadFirstScene = true;
  // The system asks for less motion: the default until the player chooses.
  bool systemAsksReducedMotion = false;
  // Where the progress panel writes and looks for progress files; nullopt: the Downloads folder.
  std::optional<std::filesystem::path> progressFolder;
};

class GameSession {
 public:
  explicit GameSession(const SessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Engine& engine() { return *engine_; }
  const SessionOptions& options() const { return options_; }

  static constexpr float kFrame = 1.0f / 60.0f;
  void Step(float dt = kFrame);
  void RunFor(float seconds, float dt = kFrame);
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = kFrame);
  // The quit step: every behaviour hears of it (the game saves), then the loop stops.
  void Quit();

 private:
  SessionOptions options_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace bistrova
