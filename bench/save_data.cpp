// What one save costs: the game's SaveGameData of a first-run record (568 bytes) against the
// bare minimum for a safe replace of the same bytes in the same folder on real disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base_utils.h"
#include "core/game_data.h"
#include "core/save_format.h"
#include "platform/application.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
using namespace bistrova;

GameData FirstRunRecord() {
  GameData d = GameData::Packaged();
  d.foodCountNum = {0, 1};
  d.lineUpMark = {3, 0, 5, 1};
  return d;
}

// /var/tmp is disk-backed where /tmp may be tmpfs, where fsync costs nothing.
fs::path BenchFolder() {
  const char* env = std::getenv("BISTROVA_BENCH_DIR");
  return fs::path(env && *env ? env : "/var/tmp") / ("bistrova-bench-" + std::to_string(::getpid()));
}

void BM_SaveGameData(benchmark::State& state) {
  const fs::path root = BenchFolder();
  Log::SetStderr(false);
  Application::SetPersistentDataPath(root);
  GameData d = FirstRunRecord();
  for (auto _ : state) BaseUtils::SaveGameData(d);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 568);
  Log::SetStderr(true);
  fs::remove_all(root);
}
BENCHMARK(BM_SaveGameData)->UseRealTime();

// write + fsync + rename, with or without syncing the folder afterwards.
void BareReplace(benchmark::State& state, bool syncFolder) {
  const fs::path dir = BenchFolder() / "game_SaveData";
  fs::create_directories(dir);
  const std::string bytes = save_format::Serialize(FirstRunRecord());
  const fs::path target = dir / "Bistrova.text";
  const fs::path temp = dir / "Bistrova.text.tmp";
  for (auto _ : state) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
    ::close(fd);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
      state.SkipWithError("rename failed");
      break;
    }
    if (syncFolder) {
      int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  fs::remove_all(BenchFolder());
}
void BM_BareWriteFsyncRename(benchmark::State& state) { BareReplace(state, false); }
void BM_BareWriteFsyncRenameSyncFolder(benchmark::State& state) { BareReplace(state, true); }
BENCHMARK(BM_BareWriteFsyncRename)->UseRealTime();
BENCHMARK(BM_BareWriteFsyncRenameSyncFolder)->UseRealTime();

// The in-memory part alone.
void BM_Serialize(benchmark::State& state) {
  const GameData d = FirstRunRecord();
  for (auto _ : state) benchmark::DoNotOptimize(save_format::Serialize(d));
}
BENCHMARK(BM_Serialize);

void BM_Read(benchmark::State& state) {
  const std::string bytes = save_format::Serialize(FirstRunRecord());
  for (auto _ : state) {
    GameData d;
    benchmark::DoNotOptimize(save_format::Read(bytes, d).ok);
  }
}
BENCHMARK(BM_Read);

}  // namespace
