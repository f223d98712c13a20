// What the crash-safe write costs over the plain write, fsync and rename most code does:
// WriteFileAtomic adds the folder fsync that makes the rename itself durable.
// Runs on the real disk (a folder under /var/tmp), never tmpfs, where fsync is free.
#include <benchmark/benchmark.h>

#include "bench_folder.h"
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

const std::string& Bytes() {
  static const std::string bytes = [] {
    std::string s(600, ' ');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
  }();
  return bytes;
}

struct Folder : bistrova::bench::Folder {
  Folder() : bistrova::bench::Folder("bistrova-bench") {}
};

bool BareWrite(const fs::path& target, const std::string& bytes) {
  const fs::path temp = target.string() + ".bare";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok && ::rename(temp.c_str(), target.c_str()) == 0;
}

void BM_WriteFileAtomic(benchmark::State& state) {
  Folder dir;
  const fs::path target = dir.path / "prefs.json";
  for (auto _ : state)
    if (!bistrova::files::WriteFileAtomic(target, Bytes())) state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteFileAtomic)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BareWriteFsyncRename(benchmark::State& state) {
  Folder dir;
  const fs::path target = dir.path / "prefs.json";
  for (auto _ : state)
    if (!BareWrite(target, Bytes())) state.SkipWithError("write failed");
}
BENCHMARK(BM_BareWriteFsyncRename)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Both in turns within one run, so disk load drifting between the two above does not skew
// the ratio.
void BM_AtomicOverBare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Folder dir;
  const fs::path a = dir.path / "atomic.json", b = dir.path / "bare.json";
  Clock::duration atomic{}, bare{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    bistrova::files::WriteFileAtomic(a, Bytes());
    auto t1 = Clock::now();
    BareWrite(b, Bytes());
    auto t2 = Clock::now();
    atomic += t1 - t0;
    bare += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double atomicUs = std::chrono::duration<double, std::micro>(atomic).count() / n;
  const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
  state.counters["atomic_us"] = atomicUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = bareUs > 0 ? atomicUs / bareUs : 0;
}
BENCHMARK(BM_AtomicOverBare)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
