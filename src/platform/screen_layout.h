#pragma once
// Where on the screen things may go: the size of a density-independent pixel, the strip
// kept for the banner advert at the bottom, and the safe area above it that the interface
// and the 3D view are laid out in.
//
// A banner floating over the game would hide its buttons, so when the strip is reserved
// it is kept free in every window shape, whether or not a banner shows at the moment.
namespace bistrova {

class Engine;

struct PixelRect {
  float x = 0, y = 0;  // bottom-left corner, pixels (origin bottom-left)
  float width = 0, height = 0;
  float right() const { return x + width; }
  float top() const { return y + height; }
};

namespace screen_layout {

// A phone's short side is about 360 dp; a window is taken as such a phone.
float PixelsPerDp(int width, int height);
// An adaptive banner: the full width, 50 to 90 dp high by that width, never more than
// 15 % of the height.
float BannerHeight(int width, int height);
// The non-clickable border between the banner and the interface.
float BannerBorder(int width, int height);
// Banner and border together.
float BannerStripHeight(int width, int height);
// The top kept clear on a screen taller than 2:1 (a phone's status bar and camera cut-out
// live there): 24 dp; none on a shorter screen.
float TallTopInset(int width, int height);

}  // namespace screen_layout

// The static face for game code.
class SafeArea {
 public:
  // The screen less the banner strip (when the engine reserves one) and less the top inset:
  // the larger of the platform's and TallTopInset.
  static PixelRect Get();
  static PixelRect Of(const Engine& engine);
  // The strip under the safe area; empty when none is reserved.
  static PixelRect BannerStrip(const Engine& engine);
};

}  // namespace bistrova
