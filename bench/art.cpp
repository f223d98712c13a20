// Drawing the procedural pictures: all of them (total, and the slowest one with its path),
// and each one alone. Pictures are drawn lazily on first load, so these are load hitches.
#include "content/art/art.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void BM_AllArt(benchmark::State& state) {
  const auto paths = bistrova::content::ArtPaths();
  double worst = 0, total = 0;
  std::string worstPath;
  for (auto _ : state) {
    for (const std::string& path : paths) {
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(bistrova::content::GenerateArt(path));
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      total += ms;
      if (ms > worst) worst = ms, worstPath = path;
    }
  }
  state.counters["sprites"] = static_cast<double>(paths.size());
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = total / static_cast<double>(paths.size()) / static_cast<double>(state.iterations());
  state.SetLabel("slowest " + worstPath);
}
BENCHMARK(BM_AllArt)->Unit(benchmark::kMillisecond);

void BM_OneSprite(benchmark::State& state, const std::string& path) {
  for (auto _ : state) benchmark::DoNotOptimize(bistrova::content::GenerateArt(path));
}

// One benchmark per picture: bench_art --benchmark_filter=One/UI/coin
const int kRegistered = [] {
  for (const std::string& path : bistrova::content::ArtPaths())
    benchmark::RegisterBenchmark(("One/" + path).c_str(), BM_OneSprite, path)->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
