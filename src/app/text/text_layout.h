#pragma once
// What the text engine is asked for and what it answers: glyph quads in box space with their
// rectangles in the glyph atlas. Box space: origin at the box's top-left corner, x right, y down,
// in pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace bistrova::text {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextRequest {
  std::string utf8;      // '\n' starts a new paragraph
  float pixelSize = 24;  // em size in pixels
  float boxWidth = 0;    // wrap and align within this width; <= 0: no box
  float boxHeight = 0;   // align vertically within this height; <= 0: no box
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool rtlHint = false;      // force a right-to-left base direction (Arabic UI)
  bool wordWrap = true;      // false: lines break only at '\n'
  float lineSpacing = 1.0f;  // times the fonts' natural line height
  bool bestFit = false;      // shrink pixelSize (down to minPixelSize) until the text fits
  float minPixelSize = 8;
};

struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box space
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas UV; v = 0 is the first row of Pixels()
  uint32_t glyph = 0;                    // font glyph id (0: the font's missing-glyph box)
  uint32_t sourceByte = 0;               // start of the glyph's cluster in TextRequest::utf8
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  // in visual order, line by line
  float width = 0;               // widest line, by advances
  float height = 0;              // all lines, top of the first to bottom of the last
  int missingGlyphs = 0;         // glyphs no installed face could supply
  float pixelSize = 0;           // size used (smaller than asked after best fit)
  int lineCount = 0;
  bool overflow = false;    // a word had to be cut, or the lines do not fit the box
  uint64_t atlasEpoch = 0;  // the atlas epoch the UVs belong to: lay out again when it moves
};

}  // namespace bistrova::text
