#pragma once
#include <memory>

#include "app/runner/autoplay.h"
#include "app/runner/command_line.h"
#include "app/runner/game_session.h"

namespace bistrova {

// Session settings from the command line (data folder, seed, locale, ads).
SessionOptions SessionOptionsFrom(const Options& options);

// The bot that --autoplay asks for (its slips drawn from the session's seed), or null.
std::unique_ptr<Autoplay> MakeAutoplay(const Options& options, uint64_t seed);
// Exit code of a run whose bot got stuck.
inline constexpr int kAutoplayStuckExit = 3;

// Plays on the virtual clock as fast as the machine allows, until --seconds of game time
// have passed, the autoplay bot is done, or SIGINT/SIGTERM; then runs the quit step.
int RunHeadless(const Options& options);

}  // namespace bistrova
