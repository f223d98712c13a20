#include "app/runner/headless.h"

#include <csignal>
#include <chrono>
#include <cstdio>

#include "platform/files.h"
#include "platform/log.h"

namespace bistrova {

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

SessionOptions SessionOptionsFrom(const Options& options) {
  SessionOptions s;
  s.dataDir = files::ResolveDataDir(options.dataDir);
  s.seed = options.seedGiven
               ? options.seed
               : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  s.locale = options.lang;
  s.ads = options.ads;
  return s;
}

int RunHeadless(const Options& options) {
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  GameSession session(SessionOptionsFrom(options));
  Engine& engine = session.engine();
  const double limit = options.seconds ? *options.seconds : -1.0;
  if (options.autoplay) {
    Log::Error("the autoplay bot is not part of this build yet; playing on the clock instead");
  }
  while (!g_stop && !engine.quitRequested()) {
    if (limit >= 0 && engine.time() >= limit - 1e-9) break;
    session.Step();
  }
  session.Quit();
  return 0;
}

}  // namespace bistrova
