#pragma once
// Wall-clock frame pacing: how long the last frame took (clamped, so a stall or a debugger
// break does not fling the game forward) and how long to wait for the next one.
#include <chrono>

namespace bistrova::window {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kMaxDelta = 1.0 / 15.0;

  explicit FramePacer(int targetFps) { SetTarget(targetFps); }
  // fps <= 0 means the platform default of 60.
  void SetTarget(int fps);
  double interval() const { return interval_; }

  // Starts counting from now: the next Tick gives one nominal frame (after a pause the
  // first frame is not a long one).
  void Reset(Clock::time_point now);
  // The delta of the frame beginning at now.
  float Tick(Clock::time_point now);
  // When the next frame should begin.
  Clock::time_point NextFrame() const;

 private:
  double interval_ = 1.0 / 60.0;
  Clock::time_point last_{};
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace bistrova::window
