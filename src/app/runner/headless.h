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
// Exit codes besides 0 (done), 1 (no display, window failure) and 2 (bad arguments).
inline constexpr int kAutoplayStuckExit = 3;  // the bot got stuck
inline constexpr int kFolderInUseExit = 4;    // another copy of the game runs on the data folder
inline constexpr int kNotSavedExit = 5;       // the last save failed: progress is not on disk
inline constexpr int kReplayDriftExit = 6;    // a replay stopped following its file

// Plays on the virtual clock as fast as the machine allows, until --seconds of game time
// have passed, the autoplay bot is done, or SIGINT/SIGTERM (quit_signal::Install first);
// then runs the quit step. Returns the exit code: kNotSavedExit, with one line on stderr,
// when the last save or preference write failed.
int RunHeadless(const Options& options);

// After the quit step: whether what the game holds reached the disk.
bool ProgressSaved(const Engine& engine);

}  // namespace bistrova
