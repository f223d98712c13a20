// The window's frame on the machine's GL (llvmpipe under Xvfb in CI): time of the game
// step, of the draw submission, and of the whole frame up to the finished picture;
// start-up to the game's first presented frame; peak memory. Needs a display: run it as
//   scripts/with-xvfb build/release/bench/bench_window_frame
// With BISTROVA_BENCH_SHOTS=DIR the game's frame after the timed ones (the same moment of
// its animation in every run) is written there as game_WxH.png, to compare pictures.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <execinfo.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/window/demo_scene.h"
#include "app/runner/game_session.h"
#include "app/window/gl_window.h"
#include "app/window/renderer.h"
#include "app/window/screenshot.h"
#include "app/window/window_app.h"
#include "content/content.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

// Heap allocations made on the thread that counts, while it counts: a frame should make none.
namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;
}  // namespace

// Kept out of line: the compiler then sees no malloc paired with a delete.
[[gnu::noinline]] void* operator new(std::size_t bytes) {
  if (tCounting) ++tAllocations;
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bistrova::window {
namespace {

// The heap allocations fn makes on this thread.
template <typename Fn>
long Allocations(Fn&& fn) {
  const long before = tAllocations;
  tCounting = true;
  fn();
  tCounting = false;
  return tAllocations - before;
}

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 300;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// One window of width x height pixels showing the demo scene.
struct Setup {
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Engine> engine;
  std::string error;
  int w = 0, h = 0;

  std::unique_ptr<GameSession> session;
  std::filesystem::path dataDir;

  bool OpenWindow(int width, int height) {
    std::string reason;
    if (InitVideo(&reason) != VideoStatus::Ok) {
      error = "no display" + (reason.empty() ? std::string() : " (" + reason + ")") + "; run under scripts/with-xvfb";
      return false;
    }
    window = GlWindow::Open("bench", width, height, SDL_WINDOW_HIDDEN, &error);
    if (!window) return false;
    renderer = std::make_unique<Renderer>(window->api(), window->es());
    if (!renderer->Init(&error)) return false;
    window->DrawableSize(&w, &h);
    return true;
  }

  bool Open(int width, int height) {
    if (!OpenWindow(width, height)) return false;
    EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    engine = std::make_unique<Engine>(config);
    demo::Scene scene = demo::Build(*engine);
    engine->Step(1.0f / 60);
    demo::Start(scene);
    return true;
  }
  // The real game: its main screen after the loading scene, with a fresh save.
  bool OpenGame(int width, int height) {
    if (!OpenWindow(width, height)) return false;
    dataDir = std::filesystem::temp_directory_path() / ("bistrova_bench_" + std::to_string(::getpid()));
    SessionOptions options;
    options.dataDir = dataDir;
    options.locale = "en_US";
    options.screenWidth = w;
    options.screenHeight = h;
    session = std::make_unique<GameSession>(options);
    const bool inGame =
        session->RunUntil([&] { return session->engine().scenes().activeScene()->name() == "Game"; }, 10.0f);
    session->RunFor(2.0f);  // past the entrance animations
    if (!inGame) error = "the game scene did not load";
    return inGame;
  }
  Engine& engineRef() { return session ? session->engine() : *engine; }

  ~Setup() {
    renderer.reset();
    window.reset();
    engine.reset();
    session.reset();
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    QuitVideo();
  }
};

// From nothing to the game's own first picture on screen, the way the game starts: its
// session on the loading scene, then the window (video, window and context, the first
// frame), through the real window front end. The first run in the process is the cold one
// a player waits for; later runs find fonts and driver loaded.
void BM_StartupToFirstFrame(benchmark::State& state) {
  Log::SetStderr(false);
  std::vector<double> times;
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("bistrova_bench_first_" + std::to_string(::getpid()));
  for (auto _ : state) {
    const auto t0 = Clock::now();
    double ms = -1;
    {
      SessionOptions options;
      options.dataDir = dataDir;
      options.locale = "en_US";
      options.screenWidth = 540;
      options.screenHeight = 960;
      GameSession session(options);
      WindowOptions window;
      window.seconds = 0.0f;
      window.prepare = content::PreparationJobs();
      window.firstFrame = [&] { ms = Ms(Clock::now() - t0); };
      if (RunWindow(session.engine(), window, [&](float dt) { session.Step(dt); }) != WindowResult::Ok || ms < 0) {
        state.SkipWithError("no window; run under scripts/with-xvfb");
        break;
      }
    }
    times.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  std::filesystem::remove_all(dataDir);
  if (!times.empty()) {
    state.counters["cold_ms"] = times.front();
    state.counters["warm_ms"] = Median({times.begin() + 1, times.end()});
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
  Log::SetStderr(true);
}
// Registered first so that its first run is cold.
BENCHMARK(BM_StartupToFirstFrame)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

void Frames(benchmark::State& state, Setup& s) {
  std::vector<double> step, submit, frame;
  const long builds = s.renderer->stats().movingBuilds;
  const double cpu0 = ProcessCpuMs();
  long stepAllocations = 0, renderAllocations = 0;
  for (auto _ : state) {
    step.clear();
    submit.clear();
    frame.clear();
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = Clock::now();
      // Counted once the driver has made its code for the frame's draws (which allocates).
      const bool count = i >= kFrames / 2;
      const long stepped = Allocations([&] { s.engineRef().Step(1.0f / 60); });
      const auto ts = Clock::now();
      const long rendered = Allocations([&] { s.renderer->Render(s.engineRef(), s.w, s.h); });
      if (count) stepAllocations += stepped, renderAllocations += rendered;
      const auto t1 = Clock::now();
      // The software renderer draws on its own threads: wait for the picture.
      s.window->api().Finish();
      SDL_GL_SwapWindow(s.window->window());
      const auto t2 = Clock::now();
      step.push_back(Ms(ts - t0));
      submit.push_back(Ms(t1 - ts));
      frame.push_back(Ms(t2 - t0));
    }
  }
  // Every thread's, the driver's included, per frame.
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / static_cast<double>(frame.size());
  state.counters["step_ms"] = Median(step);
  // Heap allocations a frame on the main thread, in the game step and in the submission.
  state.counters["step_allocs"] = static_cast<double>(stepAllocations) / (kFrames - kFrames / 2);
  state.counters["render_allocs"] = static_cast<double>(renderAllocations) / (kFrames - kFrames / 2);
  state.counters["submit_ms"] = Median(submit);
  state.counters["whole_frame_ms"] = Median(frame);
  state.counters["draws"] = s.renderer->stats().meshDraws + s.renderer->stats().uiBatches;
  state.counters["meshes"] = s.renderer->stats().meshesDrawn;
  state.counters["glyphs"] = s.renderer->stats().glyphs;
  state.counters["triangles"] = s.renderer->stats().meshTriangles;
  state.counters["culled"] = s.renderer->stats().meshesCulled;
  state.counters["hidden"] = s.renderer->stats().meshesHidden;
  state.counters["layer_copied"] = s.renderer->stats().layerCopied ? 1 : 0;
  state.counters["atlas_side"] = s.renderer->textEngine().Atlas().Width();
  state.counters["textures"] = static_cast<double>(s.renderer->stats().cachedTextures);
  state.counters["moving_builds"] = static_cast<double>(s.renderer->stats().movingBuilds - builds);
  state.counters["pixels_w"] = s.w;
  state.counters["pixels_h"] = s.h;
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_DemoSceneFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Setup s;
  if (s.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
    Frames(state, s);
  else
    state.SkipWithError(s.error.c_str());
  Log::SetStderr(true);
}
// Medians of 300 frames: the portrait window and its high-DPI double.
BENCHMARK(BM_DemoSceneFrame)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);

// The next frame of s, read back into dir as name_WxH.png.
void Shot(Setup& s, const char* dir, const std::string& name) {
  s.engineRef().Step(1.0f / 60);
  s.renderer->Render(s.engineRef(), s.w, s.h);
  std::vector<uint8_t> rgba(static_cast<size_t>(s.w) * s.h * 4);
  s.window->api().PixelStorei(GL_PACK_ALIGNMENT, 1);
  s.window->api().ReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::string error;
  const std::filesystem::path png =
      std::filesystem::path(dir) / (name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png");
  if (!WritePng(png, s.w, s.h, rgba, &error)) Log::Error("bench: " + error);
}

void BM_GameSceneFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Setup s;
  if (s.OpenGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    Frames(state, s);
    if (const char* dir = std::getenv("BISTROVA_BENCH_SHOTS"); dir && *dir) Shot(s, dir, "game");
  } else
    state.SkipWithError(s.error.c_str());
  Log::SetStderr(true);
}
BENCHMARK(BM_GameSceneFrame)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);

// The game as a player sees it: its own window shown at width x height, paced to its frame
// rate, with its sound and its worker, on the main screen. Times the frames presented there
// once the entrance animations are over: busy time (the frame's work up to the picture
// shown, the sleep after it left out), every thread's CPU a frame, and frames a second.
void BM_GameWindow(benchmark::State& state) {
  Log::SetStderr(false);
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("bistrova_bench_window_" + std::to_string(::getpid()));
  constexpr int kSettleFrames = 150, kTimedFrames = 300;
  std::vector<double> busy;
  double cpuMs = 0, wallMs = 0, pixelsW = 0, pixelsH = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    SessionOptions options;
    options.dataDir = dataDir;
    options.locale = "en_US";
    options.screenWidth = static_cast<int>(state.range(0));
    options.screenHeight = static_cast<int>(state.range(1));
    GameSession session(options);
    WindowOptions window;
    window.size = {options.screenWidth, options.screenHeight};
    window.seconds = 120.0f;  // a bound: the timed frames end it far sooner
    window.prepare = content::PreparationJobs();
    int inGame = 0;
    double cpu0 = 0;
    Clock::time_point wall0;
    window.presented = [&](double ms) {
      Engine& engine = session.engine();
      if (inGame == 0 && engine.scenes().activeScene()->name() != "Game") return;
      ++inGame;
      if (inGame == kSettleFrames) {
        cpu0 = ProcessCpuMs();
        wall0 = Clock::now();
      } else if (inGame > kSettleFrames) {
        busy.push_back(ms);
        if (inGame == kSettleFrames + kTimedFrames) {
          cpuMs = (ProcessCpuMs() - cpu0) / kTimedFrames;
          wallMs = Ms(Clock::now() - wall0) / kTimedFrames;
          pixelsW = engine.screenWidth();
          pixelsH = engine.screenHeight();
          engine.Quit();
        }
      }
    };
    if (RunWindow(session.engine(), window, [&](float dt) { session.Step(dt); }) != WindowResult::Ok ||
        busy.size() < kTimedFrames) {
      state.SkipWithError("no window, or the main screen was not reached; run under scripts/with-xvfb");
      break;
    }
  }
  std::filesystem::remove_all(dataDir);
  state.counters["busy_ms"] = Median(busy);
  state.counters["cpu_ms"] = cpuMs;
  state.counters["fps"] = wallMs > 0 ? 1000.0 / wallMs : 0;
  state.counters["pixels_w"] = pixelsW;
  state.counters["pixels_h"] = pixelsH;
  state.counters["peak_rss_mb"] = PeakRssMb();
  Log::SetStderr(true);
}
BENCHMARK(BM_GameWindow)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bistrova::window
