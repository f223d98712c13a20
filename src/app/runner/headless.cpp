/*
 * Plays the game without a window: command-line options become session settings, a session is
 * built from them, and fixed frames are stepped until a signal, a quit request, the time limit or
 * the run driver ends the loop. The shutdown order matters: the driver finishes, the session quits
 * so the game saves, the recorder finishes, and only then is the save state examined to choose the
 * exit code.
 */
#include "app/runner/headless.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/runner/autoplay.h"
#include "app/runner/replay/replay_run.h"
#include "app/runner/screenshot_moment.h"
#include "core/base_utils.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/quit_signal.h"

namespace bistrova {

SessionOptions SessionOptionsFrom(const Options& options) {
  SessionOptions s;
  s.dataDir = files::ResolveDataDir(options.dataDir);
  // seedGiven decides here, not a test for zero, so an explicit seed of 0 counts; without one the
  // clock's tick count makes runs differ.
  s.seed = options.seedGiven ? options.seed
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  s.locale = options.lang;
  s.ads = options.ads;
  s.systemAsksReducedMotion = options.reducedMotion;
  if (options.window) {
    s.screenWidth = options.window->first;
    s.screenHeight = options.window->second;
  }
  return s;
}

std::unique_ptr<Autoplay> MakeAutoplay(const Options& options, uint64_t seed) {
  if (!options.autoplay) return nullptr;
  AutoplayOptions bot;
  bot.orders = *options.autoplay;
  bot.seed = seed;
  return std::make_unique<Autoplay>(bot);
}

bool ProgressSaved(const Engine& engine) { return !BaseUtils::lastSaveFailed() && !engine.prefsLagging(); }

int RunHeadless(const Options& options) {
  const SessionOptions sessionOptions = SessionOptionsFrom(options);
  // Before the session starts: the recording holds every clock reading it makes.
  std::unique_ptr<replay::Recorder> recorder = replay::StartRecording(options, sessionOptions, false);
  if (options.record && !recorder) return 2;
  GameSession session(sessionOptions);
  Engine& engine = session.engine();
  if (recorder) recorder->Attach(engine);
  const double limit = options.seconds ? *options.seconds : -1.0;
  RunDriver driver(options, session.options().seed);
  Autoplay* bot = driver.bot();
  while (!quit_signal::Received() && !engine.quitRequested()) {
    // Summed frame times can land a hair under the limit; the tolerance avoids one extra frame:
    // with a limit of 1, a time of 0.9999999995 already stops. A negative limit never does.
    if (limit >= 0 && engine.time() >= limit - 1e-9) break;
    if (!driver.BeforeStep(engine)) break;
    session.Step(recorder ? recorder->Frame(GameSession::kFrame) : GameSession::kFrame);
  }
  driver.Finish();
  if (bot && !bot->done() && !bot->stuck() && options.autoplay)
    Log::Info("autoplay: stopped after " + std::to_string(bot->orders().size()) + " of " +
              std::to_string(*options.autoplay) + " orders");
  session.Quit();
  if (recorder) recorder->Finish();
  // Lost progress outranks a stuck bot, and that outranks a driver failure, when several apply.
  if (!ProgressSaved(engine)) {
    Log::FlushRepeats();  // the counts of the failures before the line that sums them up
    std::fprintf(stderr, "bistrova: progress could not be saved to %s (see the log for why)\n",
                 session.options().dataDir.c_str());
    return kNotSavedExit;
  }
  if (driver.botStuck()) return kAutoplayStuckExit;
  if (!driver.failure().empty()) {
    std::fprintf(stderr, "bistrova: %s\n", driver.failure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace bistrova
