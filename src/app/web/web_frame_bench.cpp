#include "app/web/web_frame_bench.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

namespace bistrova::web {
namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// JavaScript inside: not for clang-format.
// clang-format off
// Every method of the WebGL context counted while on: Chromium sends each call through its
// command buffer to the GPU process, so their number is a frame's cost as much as its pixels.
EM_JS(void, bistrova_gl_count_start, (), {
  const gl = GLctx;
  const counts = {};
  const wrapped = [];
  for (const name in gl) {
    const f = gl[name];
    if (typeof f !== 'function') continue;
    gl[name] = function() { counts[name] = (counts[name] || 0) + 1; return f.apply(gl, arguments); };
    wrapped.push(name);
  }
  Module.bistrovaGlCount = {counts : counts, wrapped : wrapped};
});

EM_JS(void, bistrova_gl_count_stop, (int frames), {
  const c = Module.bistrovaGlCount;
  for (const name of c.wrapped) delete GLctx[name];
  const rows = Object.entries(c.counts).sort(function(a, b) { return b[1] - a[1]; });
  let total = 0;
  for (const row of rows) total += row[1];
  const each = rows.map(function(row) { return row[0] + ' ' + (row[1] / frames).toFixed(1); });
  console.log('frame: ' + (total / frames).toFixed(1) + ' WebGL calls a frame over ' + frames + ' frames: ' +
              each.join(', '));
});
// clang-format on

}  // namespace

void FrameBench::Record(const std::string& scene, float dt, double start, double stepMs, double submitMs,
                        double finishMs, int width, int height, bool drawn) {
  switch (phase_) {
    case Phase::Waiting:
      if (scene == "Game") phase_ = Phase::Settling;
      break;
    case Phase::Settling:
      settled_ += dt;
      if (settled_ >= kSettleSeconds) phase_ = Phase::Timing;
      break;
    case Phase::Timing:
      step_.push_back(stepMs);
      submit_.push_back(submitMs);
      finish_.push_back(finishMs);
      whole_.push_back(stepMs + submitMs + finishMs);
      if (lastStart_ > 0) interval_.push_back(start - lastStart_);
      lastStart_ = start;
      if (!drawn) ++undrawn_;
      if (static_cast<int>(whole_.size()) < kTimed) break;
      if (undrawn_ > 0) {
        std::printf("frame: no figure: %d of the %d frames were not drawn (the WebGL context was lost)\n", undrawn_,
                    kTimed);
        std::fflush(stdout);
        phase_ = Phase::Done;
        break;
      }
      std::printf(
          "frame: median %.2f ms over %d frames (step %.2f, draw submission %.2f, finish %.2f ms; %dx%d pixels)\n",
          Median(whole_), kTimed, Median(step_), Median(submit_), Median(finish_), width, height);
      // What the page shows is paced by the browser's compositor, not by this work.
      std::printf("frame: presented every %.1f ms (median from one frame's start to the next's)\n", Median(interval_));
      std::fflush(stdout);
      bistrova_gl_count_start();
      phase_ = Phase::Counting;
      break;
    case Phase::Counting:
      if (++counted_ < kCounted) break;
      bistrova_gl_count_stop(kCounted);
      phase_ = Phase::Done;
      break;
    case Phase::Done:
      break;
  }
}

}  // namespace bistrova::web
