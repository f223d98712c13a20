// The ad networks' hand-over: the cost of a frame that carries SDK events to the worker
// thread and their handlers back to the main loop, and how many frames an answer waits.
#include <benchmark/benchmark.h>

#include "platform/ads/ad_networks.h"
#include "platform/ads/admob.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova {
namespace {

constexpr float kFrame = 1 / 60.f;

// events: SDK callbacks raised each frame, each posting one handler to the main loop.
void BM_FrameHandOver(benchmark::State& state) {
  Log::SetStderr(false);
  const int events = static_cast<int>(state.range(0));
  Engine engine;
  AdNetworks& net = AdNetworks::Install(engine, {});
  long handled = 0;
  for (auto _ : state) {
    for (int i = 0; i < events; ++i) net.Raise([&net, &handled] { net.PostToMainLoop([&handled] { ++handled; }); });
    engine.Step(kFrame);
  }
  if (handled != static_cast<long>(state.iterations()) * events)
    state.SkipWithError("an event was not handed over in its frame");
  Log::SetStderr(true);
}
BENCHMARK(BM_FrameHandOver)->Arg(0)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// Frames from a rewarded load's due time to its handler on the main loop.
void BM_LoadAnswerDelayFrames(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine;
  AdNetworkConfig config;
  config.latencySeconds = 0.1f;
  AdNetworks::Install(engine, config);
  double totalFrames = 0;
  for (auto _ : state) {
    admob::RewardedAd ad("unit");
    bool loaded = false;
    ad.OnAdLoaded += [&] { admob::MobileAdsEventExecutor::ExecuteInUpdate([&] { loaded = true; }); };
    ad.LoadAd(admob::AdRequest::Builder().Build());
    double due = engine.time() + config.latencySeconds;
    long frames = 0;
    while (!loaded) {
      engine.Step(kFrame);
      if (engine.time() + 1e-9 >= due) ++frames;
    }
    totalFrames += static_cast<double>(frames);
  }
  // 1 when the handler runs in the first frame that reaches the answer's time.
  state.counters["frames_after_due"] = totalFrames / static_cast<double>(state.iterations());
  Log::SetStderr(true);
}
BENCHMARK(BM_LoadAnswerDelayFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistrova
