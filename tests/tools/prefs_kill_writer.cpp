// Writes preferences as fast as it can until killed: "counter" = n, then "text" = "v<n>",
// then prints n. Continues from the stored counter, printing "ready <stored>" first.
// Any logged error ends it with exit code 3, so a failing write cannot pass as a kill.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

int main(int argc, char** argv) {
  using namespace bistrova;
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_kill_writer DATA_DIR\n");
    return 2;
  }
  Log::SetStderr(false);
  Log::AddSink([](LogLevel level, std::string_view line) {
    if (level != LogLevel::Error) return;
    std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(line.size()), line.data());
    std::_Exit(3);
  });
  const std::filesystem::path dir = argv[1];
  if (!files::EnsureDir(dir)) return 3;
  Prefs prefs(dir / "prefs.json");
  int n = prefs.GetInt("counter", 0);
  std::printf("ready %d\n", n);
  std::fflush(stdout);
  for (;;) {
    ++n;
    prefs.SetInt("counter", n);
    prefs.SetString("text", "v" + std::to_string(n));
    std::printf("%d\n", n);
    std::fflush(stdout);
  }
}
