// Headless order throughput: the autoplay bot plays order after order of one game on the
// virtual clock as fast as the machine allows. One iteration is one order, from the end of
// the settlement before it to its own (the save file written at every step on the real disk,
// /var/tmp). Boot and the first order happen before the clock starts. scripts/profile-orders
// gives the same run's profile summary.
//
// BM_MainScreenFrame: one frame of the game standing on its main screen (customers idling
// and walking, the interface shown), and the heap allocations it makes on the main thread.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_folder.h"
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/runner/autoplay.h"
#include "app/runner/game_session.h"
#include "platform/log.h"

namespace {

using namespace bistrova;

struct Folder : bistrova::bench::Folder {
  Folder() : bistrova::bench::Folder("bistrova-orders-bench") {}
};

// Both benchmarks play the same seeded English game on a fresh folder.
SessionOptions BenchSession(const Folder& folder) {
  SessionOptions options;
  options.dataDir = folder.path / "data";
  options.locale = "en_US";
  options.seed = 7;
  return options;
}

// Argument: the bot's chance (in per cent) of each slip per order.
void BM_HeadlessOrders(benchmark::State& state) {
  Log::SetStderr(false);
  Folder folder;
  GameSession session(BenchSession(folder));
  Engine& engine = session.engine();
  AutoplayOptions bot;
  bot.orders = 1 << 30;
  bot.seed = 7;
  bot.mistakeChance = static_cast<double>(state.range(0)) / 100.0;
  bot.report = [](const std::string&) {};
  Autoplay player(bot);
  // The first order, with the boot before it, off the clock.
  while (player.orders().empty() && !player.stuck()) {
    player.Tick(engine);
    session.Step();
  }

  size_t played = 1;
  const double gameStart = engine.time();
  const long framesStart = engine.frameCount();
  for (auto _ : state) {
    while (player.orders().size() == played && !player.stuck()) {
      player.Tick(engine);
      session.Step();
    }
    if (player.stuck()) {
      state.SkipWithError("the bot got stuck");
      break;
    }
    ++played;
  }
  const double n = static_cast<double>(played - 1);
  if (n <= 0) return;
  state.counters["orders_per_s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["game_s_per_order"] = (engine.time() - gameStart) / n;
  state.counters["frames_per_order"] = static_cast<double>(engine.frameCount() - framesStart) / n;
}
void BM_MainScreenFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Folder folder;
  GameSession session(BenchSession(folder));
  session.RunFor(8.0f);  // boot, loading, and the first customers in
  long frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    bench::AllocCounter::Scope counting;
    session.Step();
    allocations += bench::AllocCounter::count;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
  Log::SetStderr(true);
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_HeadlessOrders)->Arg(15)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
