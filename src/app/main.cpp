// bistrova: the sandwich-shop game. See --help.
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/headless.h"
#include "app/runner/screenshot_moment.h"
#include "app/window/window_app.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "content/content.h"
#include "content/art/app_icon.h"
#include "platform/log.h"
#include "platform/quit_signal.h"

int main(int argc, char** argv) {
  using namespace bistrova;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "bistrova: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  Log::SetVerbose(options.verbose);
  if (options.logFile && !Log::SetFile(*options.logFile)) {
    std::fprintf(stderr, "bistrova: cannot write the log file %s\n", options.logFile->c_str());
    return 2;
  }
  // Before anything touches the data folder: a kill asked for from here on still saves.
  quit_signal::Install();
  const auto dataDir = files::ResolveDataDir(options.dataDir);
  FolderLock lock(dataDir);
  if (lock.status() == FolderLock::Status::InUse) {
    std::fprintf(stderr, "bistrova: the data folder %s is in use by another copy of the game\n", dataDir.c_str());
    return kFolderInUseExit;
  }
  if (lock.status() == FolderLock::Status::Unlocked)
    Log::Error("files: running without the data folder lock: " + lock.why());
  if (options.headless) return RunHeadless(options);

  GameSession session(SessionOptionsFrom(options));
  WindowOptions window;
  window.screenshot = options.screenshot;
  window.size = options.window;
  window.icon = content::AppIcon(64);
  if (options.seconds) window.seconds = static_cast<float>(*options.seconds);
  window.prepare = content::PreparationJobs();
  window.prepared = content::ReleasePreparationScratch;
  // The bot touches the window's game through the same input as the mouse.
  RunDriver driver(options, session.options().seed);
  WindowResult result = RunWindow(session.engine(), window, [&](float dt) {
    if (!driver.BeforeStep(session.engine())) return session.Quit();
    session.Step(dt);
  });
  driver.Finish();
  if (result == WindowResult::NoDisplay) {
    std::fprintf(stderr, "bistrova: no display to open a window on; run with --headless to play without one\n");
    return 1;
  }
  if (!ProgressSaved(session.engine())) {
    std::fprintf(stderr, "bistrova: progress could not be saved to %s (see the log for why)\n", dataDir.c_str());
    return kNotSavedExit;
  }
  if (driver.botStuck()) return kAutoplayStuckExit;
  if (!driver.failure().empty()) {
    std::fprintf(stderr, "bistrova: %s\n", driver.failure().c_str());
    return 1;
  }
  return result == WindowResult::Ok ? 0 : 1;
}
