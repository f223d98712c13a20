#pragma once
// The game in a browser page: a WebGL2 context on the page's canvas, frames on the browser's
// animation callback, pointer, touch and keys into the engine's input, sound through Web Audio,
// the pause step while the page is hidden or another tab plays.
#include "app/runner/command_line.h"

namespace bistrova::web {

// Opens the page's WebGL2 context and the renderer (before the data folder is ready, so
// the two overlap). False (logged, and told to the player on the page) when the page cannot
// show the game.
bool PrepareScreen(const Options& options);

// Starts the game on the page and returns; the browser runs the frames from here on.
// Returns false when PrepareScreen did not succeed.
// With frameBench the page measures the main screen's frame once it has settled (see
// web_frame_bench.h), logs the figures and quits.
bool StartWebGame(const Options& options, bool frameBench = false);

}  // namespace bistrova::web
