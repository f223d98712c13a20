// The game's icon in a 256-unit square: the hero sandwich on a sunny tile with rounded
// corners, as desktops show application icons.
#include "content/art/app_icon.h"

#include "content/art/art_kit.h"

namespace bistrova::art {

void DrawAppIcon(Canvas& out) {
  Canvas l = out.Layer();
  const Vec2 c{128, 128};
  const ShapePtr tile = RoundRect(c, {112, 112}, 50);
  l.Fill(tile, Paint::Radial({112, 92}, 190, Hex(0xffd36a), Hex(0xff8a2a)));
  // A soft plate of light behind the sandwich, and the tile's own darker lower edge.
  l.Fill(Circle({128, 136}, 88), Paint::Radial({128, 136}, 88, Hex(0xfff6de, 0.75f), Hex(0xfff6de, 0)), 0, Blend::Atop);
  l.Fill(Subtract(tile, Move(tile, {0, -7})), Hex(0xb34700, 0.35f), 4, Blend::Atop);
  Shine(l, tile, Ellipse({100, 50}, 64, 22, -10), 0.25f);
  l.Fill(Outline(tile, 2), Hex(0xb34700, 0.55f));
  // The sandwich drawn smaller and a little low, in the canvas's own pixel scale.
  const float px = out.scale();
  l.SetView(px * 0.78f, {(128 - 128 * 0.78f) * px, (128 - 128 * 0.72f) * px});
  DrawSandwich(l);
  l.SetView(px);
  Place(out, l, 4, 0.3f);
}

}  // namespace bistrova::art

namespace bistrova::content {

SpritePtr AppIcon(int size) {
  const float scale = static_cast<float>(size) / 256.0f;
  art::Canvas canvas(size, size, scale);
  art::DrawAppIcon(canvas);
  return canvas.ToSprite("bistrova");
}

}  // namespace bistrova::content
