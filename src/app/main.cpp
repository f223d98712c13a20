// bistrova: the sandwich-shop game. See --help.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/headless.h"
#include "app/runner/progress_file.h"
#include "app/runner/replay/replay_run.h"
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
  // Whatever way the run ends, the counts of repeated lines are said.
  struct RepeatsAtEnd {
    ~RepeatsAtEnd() { Log::FlushRepeats(); }
  } repeatsAtEnd;
  std::string whyNot;
  if (options.logFile && !Log::SetFile(*options.logFile, &whyNot)) {
    std::fprintf(stderr, "bistrova: cannot write the log file %s: %s\n", options.logFile->c_str(), whyNot.c_str());
    return 2;
  }
  // Before anything touches the data folder: a kill asked for from here on still saves.
  quit_signal::Install();
  // A replay is checked whole before any folder is touched, and plays on a folder of its own.
  std::optional<replay::Replay> replayed;
  std::optional<replay::ReplayFolder> replayFolder;
  if (options.replay) {
    replayed = replay::LoadReplay(*options.replay);
    if (!replayed) return 2;
    replayFolder.emplace(options);
    if (!replayFolder->error().empty()) {
      std::fprintf(stderr, "bistrova: %s\n", replayFolder->error().c_str());
      return 2;
    }
  }
  const auto dataDir = replayFolder ? replayFolder->dir() : files::ResolveDataDir(options.dataDir);
  // Before the game starts: a folder nothing can be saved in would fail every save.
  if (const DataDirProblem problem = CheckDataDir(dataDir, options.dataDir.has_value()); problem.exitCode) {
    std::fprintf(stderr, "bistrova: %s\n", problem.text.c_str());
    return problem.exitCode;
  }
  FolderLock lock(dataDir);
  if (lock.status() == FolderLock::Status::InUse) {
    std::fprintf(stderr, "bistrova: the data folder %s is in use by another copy of the game\n", dataDir.c_str());
    return kFolderInUseExit;
  }
  if (lock.status() == FolderLock::Status::Refused) {
    std::fprintf(stderr, "bistrova: cannot lock the data folder: %s\n", lock.why().c_str());
    return kFolderInUseExit;
  }
  if (const DataDirProblem problem = CheckDataDirWritable(dataDir, options.dataDir.has_value()); problem.exitCode) {
    std::fprintf(stderr, "bistrova: %s\n", problem.text.c_str());
    return problem.exitCode;
  }
  if (lock.status() == FolderLock::Status::Unlocked)
    Log::Error("files: running without the data folder lock: " + lock.why());
  if (options.exportFile) return progress_file::RunExport(dataDir, *options.exportFile);
  if (options.importFile) return progress_file::RunImport(dataDir, *options.importFile);
  if (replayed && options.headless) return replay::RunReplayHeadless(options, std::move(*replayed), dataDir);
  if (options.headless) return RunHeadless(options);

  std::unique_ptr<replay::Player> player;
  std::unique_ptr<replay::Recorder> recorder;
  SessionOptions sessionOptions = SessionOptionsFrom(options);
  if (replayed) {
    player = std::make_unique<replay::Player>(std::move(*replayed));
    std::string error;
    if (!player->PrepareFolder(dataDir, &error)) {
      std::fprintf(stderr, "bistrova: %s\n", error.c_str());
      return 1;
    }
    player->HookClock();
    sessionOptions = player->Session(dataDir);
  } else {
    // Opened before the session starts: the recording holds every clock reading it makes.
    recorder = replay::StartRecording(options, sessionOptions, true);
    if (options.record && !recorder) return 2;
  }
  GameSession session(sessionOptions);
  if (player) player->Attach(session.engine());
  if (recorder) recorder->Attach(session.engine());
  WindowOptions window;
  window.screenshot = options.screenshot;
  window.size = options.window;
  // A replay's window is the recorded screen.
  if (player) window.size = {sessionOptions.screenWidth, sessionOptions.screenHeight};
  window.icon = content::AppIcon(64);
  if (options.seconds) window.seconds = static_cast<float>(*options.seconds);
  window.prepare = content::PreparationJobs();
  window.prepared = content::ReleasePreparationScratch;
  // The bot touches the window's game through the same input as the mouse. A replay is not
  // played by the bot: its moment shows when the replay reaches it.
  Options driven = options;
  if (player) driven.screenshotAt.reset();
  RunDriver driver(driven, session.options().seed);
  std::unique_ptr<ScreenshotMoment> moment;
  if (player && options.screenshotAt) moment = std::make_unique<ScreenshotMoment>(*options.screenshotAt);
  WindowResult result = RunWindow(session.engine(), window, [&](float dt) {
    if (player) {
      if (moment) {
        moment->Tick(session.engine());
        if (moment->reached()) return session.Quit();
        // Once the moment is on screen the file lets go and the game stands on its own for
        // the picture.
        if (moment->begun()) {
          player->LetGo();
          return session.Step(dt);
        }
      }
      // At the file's end the game quits.
      if (!player->Step(session)) session.Quit();
      return;
    }
    if (!driver.BeforeStep(session.engine())) return session.Quit();
    session.Step(recorder ? recorder->Frame(dt) : dt);
  });
  driver.Finish();
  if (player) player->Detach();
  if (recorder) {
    // The window keeps its size and place in the preferences after the quit step; the
    // replay writes the same.
    std::optional<std::string> frontPrefs;
    if (!options.window) frontPrefs = files::ReadFile(dataDir / "prefs.json");
    recorder->Finish(frontPrefs);
  }
  if (result == WindowResult::NoDisplay) {
    std::fprintf(stderr, "bistrova: no display to open a window on; run with --headless to play without one\n");
    return 1;
  }
  if (!ProgressSaved(session.engine())) {
    Log::FlushRepeats();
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
