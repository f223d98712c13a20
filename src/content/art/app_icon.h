#pragma once
// The game's icon, drawn by the painter: written as a PNG at build time for the desktop
// entry, and worn by the window.
#include "platform/sprite.h"

namespace bistrova::content {

// A square picture of size x size pixels, straight-alpha RGBA.
SpritePtr AppIcon(int size);

}  // namespace bistrova::content

namespace bistrova::art {
class Canvas;
// In a 256-unit square; the canvas view decides the pixel size.
void DrawAppIcon(Canvas& c);
}  // namespace bistrova::art
