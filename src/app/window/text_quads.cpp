#include "app/window/text_quads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/text/utf8.h"

namespace bistrova::window {
namespace {

void Emit(const text::TextLayout& layout, const UiItem& item, LocalRect r, float ppu, Vec2 offsetPx, Color color,
          UiBatcher& out) {
  for (const text::GlyphQuad& g : layout.quads) {
    UiQuad q{r.x0 + (g.x0 + offsetPx.x) / ppu,
             r.y1 - (g.y1 + offsetPx.y) / ppu,
             r.x0 + (g.x1 + offsetPx.x) / ppu,
             r.y1 - (g.y0 + offsetPx.y) / ppu,
             g.u0,
             g.v1,
             g.u1,
             g.v0};
    out.Add(UiTexture::GlyphAtlas, nullptr, item.matrix, q, color);
  }
}

// Right-to-left letters (Hebrew and the Arabic blocks and presentation forms).
bool HasRightToLeftLetters(std::string_view utf8) {
  std::vector<uint32_t> cps, offsets;
  text::DecodeUtf8(utf8, cps, offsets);
  for (uint32_t c : cps)
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return true;
  return false;
}

}  // namespace

text::TextRequest RequestFor(const Text& t, Vec2 boxPixels, float ppu, bool rightToLeft, float textScale) {
  text::TextRequest req;
  req.utf8 = t.text;
  req.pixelSize = std::max(1.0f, t.fontSize * ppu * textScale);
  req.boxWidth = boxPixels.x;
  req.boxHeight = boxPixels.y;
  const int a = static_cast<int>(t.alignment);
  static constexpr text::HAlign kH[3] = {text::HAlign::Left, text::HAlign::Center, text::HAlign::Right};
  static constexpr text::VAlign kV[3] = {text::VAlign::Top, text::VAlign::Middle, text::VAlign::Bottom};
  req.hAlign = kH[a % 3];
  req.vAlign = kV[std::clamp(a / 3, 0, 2)];
  // A figure such as "+500" has no letters of its own: under an Arabic interface it still
  // reads left to right, or its sign would jump to the far end.
  req.rtlHint = rightToLeft && HasRightToLeftLetters(t.text);
  req.bestFit = t.bestFit;
  req.minPixelSize = std::min(req.pixelSize, 8.0f);
  return req;
}

TextQuadsResult AddTextQuads(text::TextEngine& engine, const Text& t, const UiItem& item, float ppu, bool rightToLeft,
                             float textScale, UiBatcher& out) {
  TextQuadsResult result;
  if (t.text.empty() || !(ppu > 1e-6f)) return result;
  const Color color = Multiply(t.color, item.tint);
  const Color outline = Multiply(t.outlineColor, item.tint);
  if (color.a <= 0 && outline.a <= 0) return result;
  const LocalRect r = RectOf(item.size, item.pivot);
  // One a drawing thread, its storage kept from text to text.
  static thread_local text::TextLayout layout;
  engine.Layout(RequestFor(t, {(r.x1 - r.x0) * ppu, (r.y1 - r.y0) * ppu}, ppu, rightToLeft, textScale), layout);
  result.glyphs = static_cast<int>(layout.quads.size());
  result.missingGlyphs = layout.missingGlyphs;
  result.overflow = layout.overflow;
  result.atlasEpoch = layout.atlasEpoch;
  if (outline.a > 0) {
    // Eight shifted copies under the fill read as an outline at any size.
    const float d = std::max(1.0f, layout.pixelSize * 0.06f);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) Emit(layout, item, r, ppu, {dx * d, dy * d}, outline, out);
  }
  if (color.a > 0) {
    Emit(layout, item, r, ppu, {0, 0}, color, out);
    // No bold faces are loaded: a second pass nudged sideways thickens the strokes.
    if (t.bold) Emit(layout, item, r, ppu, {std::max(0.75f, layout.pixelSize * 0.04f), 0}, color, out);
  }
  return result;
}

}  // namespace bistrova::window
