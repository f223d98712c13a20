#pragma once
// ?bench=frames: the main screen's frame measured the way the desktop's window benchmark
// measures it (game step + draw submission + waiting for the finished picture), so the two
// builds can be held side by side. Once the shop has been up for two seconds of game time,
// kTimed frames are timed, then kCounted more count the WebGL calls each frame makes.
#include <string>
#include <vector>

namespace bistrova::web {

class FrameBench {
 public:
  static constexpr int kTimed = 300;
  static constexpr int kCounted = 60;
  static constexpr float kSettleSeconds = 2.0f;

  // Timing or counting: the frame takes a fixed 1/60 s step and waits for its picture.
  bool measuring() const { return phase_ == Phase::Timing || phase_ == Phase::Counting; }
  bool done() const { return phase_ == Phase::Done; }

  // One frame's figures; the phase moves on, and the results are printed at the end.
  // start is the frame's start on the page's clock: their spacing is the browser's pace.
  // drawn is false for a frame not drawn (the context lost): then no figure is given.
  void Record(const std::string& scene, float dt, double start, double stepMs, double submitMs, double finishMs,
              int width, int height, bool drawn);

 private:
  enum class Phase { Waiting, Settling, Timing, Counting, Done };
  Phase phase_ = Phase::Waiting;
  float settled_ = 0;
  int counted_ = 0;
  int undrawn_ = 0;
  std::vector<double> step_, submit_, finish_, whole_, interval_;
  double lastStart_ = 0;
};

}  // namespace bistrova::web
