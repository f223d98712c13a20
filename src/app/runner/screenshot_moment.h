#pragma once
// --screenshot-at: watches the game for one moment (the loading bar, the main screen, a
// cooking stage, the settlement, the build view, the shop or the settings) and says when it
// has stood on screen long enough for its picture. The build view, the shop and the
// settings are opened with a tap on their buttons; the stages are reached by the bot, which is held still once the
// moment has come so that the picture shows it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/autoplay.h"
#include "app/runner/command_line.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace bistrova {

class ScreenshotMoment {
 public:
  explicit ScreenshotMoment(std::string moment);

  // Whether the bot is needed to get there.
  bool needsBot() const;
  // Before each step: looks at the scene, and taps what must be tapped.
  void Tick(Engine& engine);
  // The moment is on screen: the bot stops playing.
  bool begun() const { return begunAt_ >= 0; }
  // It has stood long enough: take the picture.
  bool reached() const { return reached_; }

 private:
  bool OnScreen(Engine& engine);
  void Tap(Engine& engine, Vec2 p);

  std::string moment_;
  double begunAt_ = -1;
  double hudAt_ = -1;
  bool tapped_ = false;
  bool tappedAgain_ = false;  // the settings' Progress button, for that moment
  double tappedAt_ = 0;
  bool fingerDown_ = false;
  Vec2 fingerAt_;
  bool reached_ = false;
};

// One run of the window or the headless loop, steered as the command line asks: the
// --autoplay bot, and the --screenshot-at moment with the bot it needs to get there and
// the --ui-dump written once the moment stands.
class RunDriver {
 public:
  RunDriver(const Options& options, uint64_t seed);
  // Before each step of the engine; false: the run is over (the moment has stood, or the
  // bot is done or stuck), so quit instead of stepping.
  bool BeforeStep(Engine& engine);

  Autoplay* bot() const { return bot_.get(); }
  bool botStuck() const { return bot_ && bot_->stuck(); }
  // After the run: empty when all went well, else one line saying what was not done (the
  // moment never came, or its dump could not be written).
  const std::string& failure() const { return failure_; }
  // Once the run has ended: a dump asked for and never written becomes the failure.
  void Finish();

 private:
  std::unique_ptr<Autoplay> bot_;
  std::unique_ptr<ScreenshotMoment> moment_;
  std::string momentName_;
  std::optional<std::filesystem::path> uiDump_;
  bool dumped_ = false;
  std::string failure_;
};

}  // namespace bistrova
