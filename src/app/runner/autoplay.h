#pragma once
// The autoplay bot: plays whole orders the way a player does, by looking at the scene and
// touching the screen through the engine's input. The runner calls Tick once per frame,
// before the frame is stepped; the bot queues at most one touch event per tick, so the
// game sees what a finger would do, frame by frame, in the window as well as headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

struct AutoplayOptions {
  int orders = 1;
  uint64_t seed = 1;
  // Chance per order of each slip: a wrong ingredient put down first and taken off again,
  // or the slider let go short of its end and the stage closed with Next.
  double mistakeChance = 0.15;
  // Every this many orders the settlement is taken through the rewarded advert.
  int rewardEvery = 3;
  // Nothing has moved on for this long: the bot gives up.
  float stuckSeconds = 30;
  // A wait this long gets one line on the log saying what the bot waits for.
  float noticeSeconds = 8;
  // Where the progress lines go (one per settled order); empty: stdout, flushed.
  std::function<void(const std::string&)> report;
};

// What the bot saw of one settled order.
struct AutoplayOrder {
  int number = 0;  // 1, 2, ...
  int levelNum = 0;
  int orderCount = 0;
  int grade = 0;
  int paid = 0;  // coins the settlement added
  int coinNum = 0;
  bool rewarded = false;  // paid through the rewarded advert
};

class Autoplay {
 public:
  explicit Autoplay(AutoplayOptions options);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Looks at the scene and queues this frame's touch, if any; call before each step.
  void Tick(Engine& engine);

  // Every order has been played and the next one's scene is up.
  bool done() const;
  // The bot gave up; stuckStep() names what it was doing.
  bool stuck() const;
  const std::string& stuckStep() const;
  const std::vector<AutoplayOrder>& orders() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Where an object shows on the screen, in pixels from the bottom left: an interface
// element's rectangle centre (a screen-space canvas lays out in pixels, a world-space one
// is seen through its camera), else the object's position through the main camera.
Vec2 ScreenPointOf(const GameObject* object);

}  // namespace bistrova
