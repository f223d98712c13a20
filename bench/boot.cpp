// Start-up of a game session to the first frame of "Game" on the virtual clock (loading
// scene, three-second bar, the game scene's build, the director's first frame), and the
// cost of one SaveData() inside a running game. The data folder is on the real disk
// (/var/tmp), where a save pays for its fsyncs.
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/runner/game_session.h"
#include "order/game_manager.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace {

namespace fs = std::filesystem;
using namespace bistrova;

struct Folder : bistrova::bench::Folder {
  Folder() : bistrova::bench::Folder("bistrova-boot-bench") {}
};

bool InGame(Engine& e) {
  Scene* s = e.scenes().activeScene();
  return s && s->name() == "Game" && GameManager::gmInstence && GameManager::gmInstence->started();
}

SessionOptions Options(const fs::path& dir) {
  SessionOptions o;
  o.dataDir = dir;
  o.locale = "en_US";
  return o;
}

// A returning player: the save file and the preference are there.
void BM_BootToFirstGameFrame(benchmark::State& state) {
  Log::SetStderr(false);
  Folder folder;
  {
    GameSession first(Options(folder.path / "data"));
    first.RunUntil([&] { return InGame(first.engine()); }, 10);
  }
  long frames = 0;
  for (auto _ : state) {
    GameSession session(Options(folder.path / "data"));
    const long before = session.engine().frameCount();
    if (!session.RunUntil([&] { return InGame(session.engine()); }, 10)) state.SkipWithError("no game scene");
    frames += session.engine().frameCount() - before;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  Log::SetStderr(true);
}
BENCHMARK(BM_BootToFirstGameFrame)->Unit(benchmark::kMillisecond);

// The game scene alone: its build, the director's load, first-run check and two saves.
void BM_GameSceneLoad(benchmark::State& state) {
  Log::SetStderr(false);
  Folder folder;
  SessionOptions o = Options(folder.path / "data");
  o.loadFirstScene = false;
  GameSession session(o);
  for (auto _ : state) {
    session.engine().scenes().LoadScene("Game");
    session.Step();
    if (!session.RunUntil([&] { return InGame(session.engine()); }, 1)) state.SkipWithError("no game scene");
  }
  Log::SetStderr(true);
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);

void BM_SaveDataInGame(benchmark::State& state) {
  Log::SetStderr(false);
  Folder folder;
  GameSession session(Options(folder.path / "data"));
  if (!session.RunUntil([&] { return InGame(session.engine()); }, 10)) state.SkipWithError("no game scene");
  GameManager& director = *GameManager::gmInstence;
  for (auto _ : state) director.SaveData();
  Log::SetStderr(true);
}
BENCHMARK(BM_SaveDataInGame)->Unit(benchmark::kMicrosecond);

}  // namespace
