#pragma once
// The game in a window: SDL2 + OpenGL, wall-clock paced frames, mouse, touch and keys fed
// to the engine's input, sound through the mixer, an optional screenshot at the end.
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/engine.h"
#include "platform/sprite.h"

namespace bistrova {

struct WindowOptions {
  int width = 540, height = 960;                    // window size in screen points (portrait)
  std::optional<std::filesystem::path> screenshot;  // PNG of the last frame, written at quit
  std::optional<float> seconds;                     // quit after this much game time
  SpritePtr icon;                                   // worn by the window (title bar, task bar)
};

enum class WindowResult { Ok, NoDisplay, Error };

// Runs until the window closes, the game quits or options.seconds of game time have passed;
// then runs the engine's quit step (if the game has not) and returns. step advances the
// game by one frame of dt seconds. NoDisplay: nothing could be shown (no X11 or Wayland
// display); the engine has not been touched.
WindowResult RunWindow(Engine& engine, const WindowOptions& options, std::function<void(float dt)> step);

}  // namespace bistrova
