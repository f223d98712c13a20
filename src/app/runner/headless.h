#pragma once
#include "app/runner/command_line.h"
#include "app/runner/game_session.h"

namespace bistrova {

// Session settings from the command line (data folder, seed, locale, ads).
SessionOptions SessionOptionsFrom(const Options& options);

// Plays on the virtual clock as fast as the machine allows, until --seconds of game time
// have passed, the autoplay bot is done, or SIGINT/SIGTERM; then runs the quit step.
int RunHeadless(const Options& options);

}  // namespace bistrova
