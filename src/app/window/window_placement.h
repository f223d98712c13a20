#pragma once
// Where the window opens: a size asked for on the command line, else the size and place
// the player left it at (when that still fits the display), else the largest window of
// the game's portrait shape that fits the display's usable area.
#include <optional>
#include <string>

namespace bistrova {
class Prefs;
}

namespace bistrova::window {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Placement {
  int width = 540, height = 960;
  std::optional<int> x, y;  // none: centred by the system
};

// The game's own shape, width : height.
inline constexpr int kShapeWidth = 9, kShapeHeight = 16;

// The largest 9:16 window inside usable, less room for the window's frame.
Placement FitPortrait(const Area& usable);
// requested: from --window; remembered: from the preferences.
Placement ChoosePlacement(const std::optional<Placement>& requested, const std::optional<Placement>& remembered,
                          const std::optional<Area>& usable);

// The preference keys of the window (none of the game's own keys).
std::optional<Placement> RememberedPlacement(const Prefs& prefs);
void RememberPlacement(Prefs& prefs, const Placement& placement);

}  // namespace bistrova::window
