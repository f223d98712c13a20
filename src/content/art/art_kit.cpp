/*
 * Layers simple fills into finished looks, where the order of the fills decides what stays
 * visible.
 */
#include "content/art/art_kit.h"

namespace bistrova::art {

void Part(Canvas& c, const ShapePtr& shape, const Paint& paint, Color line, float width) {
  if (width > 0) c.Fill(Grow(shape, width), line);
  c.Fill(shape, paint);
}

void Shade(Canvas& c, const ShapePtr& shape, Color dark, Vec2 shift, float soft) {
  // Subtracting the moved copy leaves a rim opposite the shift: {-5, -6} darkens the lower right.
  c.Fill(Subtract(shape, Move(shape, shift)), dark, soft);
}

void Shine(Canvas& c, const ShapePtr& clip, const ShapePtr& spot, float alpha) {
  c.Fill(Intersect(Grow(clip, -1.5f), spot), Color(1, 1, 1, alpha), 1.5f);
}

void Place(Canvas& out, const Canvas& layer, float lift, float alpha) {
  out.Shadow(layer, {0, lift}, lift + 1.5f, Color(0.15f, 0.08f, 0.05f, alpha));
  out.Draw(layer);
}

}  // namespace bistrova::art
