#pragma once
// --screenshot-at: watches the game for one moment (the loading bar, the main screen, a
// cooking stage, the settlement, the build view or the shop) and says when it has stood
// on screen long enough for its picture. The build view and the shop are opened with a
// tap on their buttons; the stages are reached by the bot, which is held still once the
// moment has come so that the picture shows it.
#include <string>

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
  bool fingerDown_ = false;
  Vec2 fingerAt_;
  bool reached_ = false;
};

}  // namespace bistrova
