#pragma once
// The game in a browser page: a WebGL2 context on the page's canvas, frames on the browser's
// animation callback, pointer, touch and keys into the engine's input, sound through Web Audio,
// the pause step when the page is hidden and the quit step when it goes away.
#include "app/runner/command_line.h"

namespace bistrova::web {

// Starts the game on the page and returns; the browser runs the frames from here on.
// Returns false (logged) when the page cannot show it (no WebGL2).
bool StartWebGame(const Options& options);

}  // namespace bistrova::web
