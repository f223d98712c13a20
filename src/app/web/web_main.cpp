// bistrova in the browser. The page turns its query string into the command line
// (?lang=ar_EG&seed=7 is --lang ar_EG --seed 7), so both take the same options.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/headless.h"
#include "app/web/web_app.h"
#include "app/web/web_replay.h"
#include "app/web/web_storage.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/shortest_float.h"

namespace {

bool g_verbose = true;  // until the options say otherwise, so a bad option is seen

// Errors and warnings go to the console at their own level, so the page's tools show them as
// such; info lines only with ?verbose, as on the terminal.
void ToConsole(bistrova::LogLevel level, std::string_view line) {
  const std::string text(line);
  if (level == bistrova::LogLevel::Error)
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "%s", text.c_str());
  else if (level == bistrova::LogLevel::Warning)
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "%s", text.c_str());
  else if (g_verbose)
    emscripten_log(EM_LOG_CONSOLE, "%s", text.c_str());
}

}  // namespace

// A digest of the float texts across the range, for the browser test to hold against the
// desktop build's (tests/tools/float_digest).
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t bistrova_float_digest() {
  uint32_t hash = 2166136261u;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 1021) {
    const uint32_t pattern = static_cast<uint32_t>(bits);
    float v;
    std::memcpy(&v, &pattern, sizeof v);  // this libc++ has no std::bit_cast
    if (!std::isfinite(v)) continue;
    for (char c : bistrova::ShortestFloat(v) + '\n') hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return hash;
}

// The page's own option, not the game's: ?bench=frames measures the main screen's frame.
// Taken out before the shared parser sees the rest; "" when absent.
std::string TakeBenchOption(std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--bench") continue;
    std::string value = i + 1 < args.size() ? args[i + 1] : "";
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(std::min(i + 2, args.size())));
    return value;
  }
  return {};
}

int main(int argc, char** argv) {
  using namespace bistrova;
  Log::SetStderr(false);
  Log::AddSink(ToConsole);
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string bench = TakeBenchOption(args);
  const bool isBench = bench == "frames";
  if (args.size() != static_cast<size_t>(argc - 1) && !isBench) {
    Log::Error("bistrova: --bench takes \"frames\", not \"" + bench + "\"");
    return 2;
  }
  if (!web::TakeReplayOptions(args)) return 2;
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    Log::Error("bistrova: " + parsed.error);
    return 2;
  }
  static Options options = parsed.options;
  g_verbose = options.verbose;
  if (options.headless || options.help || options.screenshot || options.logFile || options.window) {
    Log::Error("bistrova: --headless, --help, --screenshot, --log and --window have no meaning in the browser");
    return 2;
  }
  Log::Info("web: started at " + std::to_string(static_cast<long>(emscripten_get_now())) + " ms");
  EM_ASM(if (Module.bistrovaTimes) Module.bistrovaTimes.main = performance.now(););
  // Every file the game keeps lives under the data folder, which IndexedDB mirrors. Its read
  // runs in the browser while the screen and renderer are made here.
  web::MountPersistent(files::ResolveDataDir(options.dataDir), [isBench] {
    web::PrepareRun(options, [isBench](bool ok) {
      if (ok) web::StartWebGame(options, isBench);
    });
  });
  // Without a screen the page keeps running to show the player why (PrepareScreen told it):
  // main() ends normally, as a failed exit would stop the page's runtime under its notice.
  if (!web::PrepareScreen(options)) Log::Warning("bistrova: the game does not start on this page");
  return 0;
}
