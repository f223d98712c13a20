// bistrova: the sandwich-shop game. See --help.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/headless.h"
#include "app/window/window_app.h"
#include "content/art/app_icon.h"
#include "platform/log.h"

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
  if (options.headless) return RunHeadless(options);

  GameSession session(SessionOptionsFrom(options));
  WindowOptions window;
  window.screenshot = options.screenshot;
  window.icon = content::AppIcon(64);
  if (options.seconds) window.seconds = static_cast<float>(*options.seconds);
  // The bot touches the window's game through the same input as the mouse.
  std::unique_ptr<Autoplay> bot = MakeAutoplay(options, session.options().seed);
  WindowResult result = RunWindow(session.engine(), window, [&](float dt) {
    if (bot && (bot->done() || bot->stuck())) return session.Quit();
    if (bot) bot->Tick(session.engine());
    session.Step(dt);
  });
  if (result == WindowResult::NoDisplay) {
    std::fprintf(stderr, "bistrova: no display to open a window on; run with --headless to play without one\n");
    return 1;
  }
  if (bot && bot->stuck()) return kAutoplayStuckExit;
  return result == WindowResult::Ok ? 0 : 1;
}
