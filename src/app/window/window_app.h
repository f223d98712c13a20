#pragma once
// The game in a window: SDL2 + OpenGL, wall-clock paced frames, mouse, touch and keys fed
// to the engine's input, sound through the mixer, an optional screenshot at the end.
// F11 and Alt+Enter switch full screen on and off; the windowed size and place are kept
// in the preferences for the next start.
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"

namespace bistrova {

struct WindowOptions {
  // Window size in screen points; without one asked for, the size the player left the
  // window at, else the largest portrait window that fits the display.
  std::optional<std::pair<int, int>> size;
  std::optional<std::filesystem::path> screenshot;  // PNG of the last frame, written at quit
  std::optional<float> seconds;                     // quit after this much game time
  // Made on a worker thread from the start (pictures, sounds), so no frame waits for them.
  std::vector<std::function<void()>> prepare;
  std::function<void()> prepared;    // on that thread each time it has done all it was asked
  std::function<void()> firstFrame;  // right after the first picture is presented (benchmarks)
  // After each frame that was presented, with its busy time: from its start to the picture
  // shown, the sleep until the next one left out (benchmarks).
  std::function<void(double busyMs)> presented;
  SpritePtr icon;  // worn by the window (title bar, task bar)
};

enum class WindowResult { Ok, NoDisplay, Error };

// Runs until the window closes, the game quits or options.seconds of game time have passed;
// then runs the engine's quit step (if the game has not) and returns. step advances the
// game by one frame of dt seconds. NoDisplay: nothing could be shown (no X11 or Wayland
// display); the engine has not been touched.
WindowResult RunWindow(Engine& engine, const WindowOptions& options, std::function<void(float dt)> step);

}  // namespace bistrova
