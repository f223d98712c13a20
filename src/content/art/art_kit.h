#pragma once
// Shared looks of the game's pictures: palette helpers and the finishing touches (outlined
// parts, inner shading, shine, drop shadow) that every drawing uses.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/painter.h"

namespace bistrova::art {

inline Color Hex(unsigned rgb, float a = 1.0f) { return Color::Hex(rgb, a); }
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// k > 0 towards white, k < 0 towards black.
inline Color Tint(Color c, float k) {
  const Color t = k > 0 ? Color::White() : Color::Black();
  const float u = k > 0 ? k : -k;
  return {LerpF(c.r, t.r, u), LerpF(c.g, t.g, u), LerpF(c.b, t.b, u), c.a};
}

// A part with its own darker outline around it.
void Part(Canvas& c, const ShapePtr& shape, const Paint& paint, Color line, float width = 2.5f);
// Darkens the side of a shape away from the light (top left), clipped to the shape.
void Shade(Canvas& c, const ShapePtr& shape, Color dark, Vec2 shift = {-5, -6}, float soft = 5);
// A soft white highlight clipped to the shape.
void Shine(Canvas& c, const ShapePtr& clip, const ShapePtr& spot, float alpha = 0.55f);
// The layer onto the canvas with a soft drop shadow under it.
void Place(Canvas& out, const Canvas& layer, float lift = 4, float alpha = 0.28f);

// One picture of the catalogue: its size, nine-slice border and drawing (in pixel units).
struct ArtEntry {
  std::string path;
  int width, height;
  Vec4 border;
  std::function<void(Canvas&)> draw;
};
void AddInterfaceArt(std::vector<ArtEntry>& out);

// Drawings in a 128-unit design square; the canvas view decides the pixel size.
bool DrawFood(Canvas& c, std::string_view name);
// The ingredient names, in the order of their numbers.
std::vector<std::string_view> FoodNames();
void DrawEmoji(Canvas& c, int mood);
void DrawSandwich(Canvas& c);  // 256-unit square

}  // namespace bistrova::art
