/*
 * Drives FramePacer with hand-made time points instead of the real clock, so the checks need no
 * waiting and do not depend on the machine's speed. Tick takes the time of a frame and returns its
 * length in seconds, and NextFrame tells when the following one is due.
 */
#include "app/window/frame_pacer.h"

#include <gtest/gtest.h>

namespace bistrova::window {
namespace {

using Clock = FramePacer::Clock;
using ms = std::chrono::duration<double, std::milli>;

Clock::time_point At(double millis) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(ms(millis)));
}

double Ms(Clock::time_point t) { return std::chrono::duration_cast<ms>(t.time_since_epoch()).count(); }

TEST(FramePacer, MeasuresFramesAndClampsStalls) {
  FramePacer p(60);
  EXPECT_NEAR(p.Tick(At(1000)), 1.0 / 60, 1e-6) << "first frame is a nominal one";
  struct Case {
    double at;
    double dt;
  };
  // Times follow on from the first tick at 1000. The two-second gap to 3050 is cut to 1/15, yet
  // the next frame is measured from 3050 itself, giving 10 ms.
  const Case frames[] = {{1016, 0.016}, {1050, 0.034}, {3050, 1.0 / 15}, {3060, 0.010}};
  for (const Case& c : frames) EXPECT_NEAR(p.Tick(At(c.at)), c.dt, 1e-6) << c.at;
}

TEST(FramePacer, KeepsARhythmAndRestartsItWhenBehind) {
  FramePacer p(50);  // 20 ms
  p.Tick(At(0));
  EXPECT_NEAR(Ms(p.NextFrame()), 20, 1e-3);
  p.Tick(At(21));  // woke a little late: the next frame is still due at 40
  EXPECT_NEAR(Ms(p.NextFrame()), 40, 1e-3);
  // The frame due at 40 is long past, so the rhythm starts again from now: 95 + 20 = 115.
  p.Tick(At(95));  // far behind: no rush of catch-up frames
  EXPECT_NEAR(Ms(p.NextFrame()), 115, 1e-3);
}

TEST(FramePacer, AfterAPauseTheFirstFrameIsNominal) {
  FramePacer p(60);
  p.Tick(At(0));
  p.Reset(At(60000));
  EXPECT_NEAR(p.Tick(At(60000)), 1.0 / 60, 1e-6);
  FramePacer any(0);
  EXPECT_NEAR(any.interval(), 1.0 / 60, 1e-9) << "no target means the default 60";
}

}  // namespace
}  // namespace bistrova::window
