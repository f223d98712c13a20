#include "app/window/frame_pacer.h"

#include <algorithm>

namespace bistrova::window {

void FramePacer::SetTarget(int fps) { interval_ = 1.0 / (fps > 0 ? std::min(fps, 1000) : 60); }

void FramePacer::Reset(Clock::time_point now) {
  // As if a frame of the nominal length had just ended.
  last_ = now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
  next_ = now;
  started_ = true;
}

float FramePacer::Tick(Clock::time_point now) {
  if (!started_) Reset(now);
  const double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval_));
  // Frames keep a steady rhythm; once behind by a whole frame the rhythm restarts from now
  // instead of rushing to catch up.
  next_ += step;
  if (next_ < now) next_ = now + step;
  return static_cast<float>(std::clamp(dt, 0.0, kMaxDelta));
}

FramePacer::Clock::time_point FramePacer::NextFrame() const { return next_; }

}  // namespace bistrova::window
