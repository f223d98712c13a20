#pragma once
// One paragraph of logical text, resolved for bidi, split into runs of one level, script and
// face, and shaped by HarfBuzz. Positions are in em so one shaping serves every pixel size.
#include <fribidi.h>
#include <hb.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/text/font_set.h"

namespace bistrova::text {

struct ShapedGlyph {
  uint32_t glyph = 0;
  uint32_t cluster = 0;            // first codepoint of the glyph's cluster
  float advance = 0;               // em
  float offsetX = 0, offsetY = 0;  // em, y up
};

struct ShapedRun {
  int start = 0, end = 0;  // codepoints [start, end)
  int face = 0;
  FriBidiLevel level = 0;
  uint32_t firstGlyph = 0, glyphCount = 0;  // glyphs in HarfBuzz order: visual within the run
};

struct ShapedParagraph {
  std::vector<uint32_t> text;        // codepoints
  std::vector<uint32_t> byteOffset;  // where each codepoint starts in the paragraph's UTF-8
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  FriBidiParType direction = FRIBIDI_PAR_LTR;  // resolved base direction
  std::vector<ShapedRun> runs;
  std::vector<ShapedGlyph> glyphs;
  std::vector<int> runOf;             // run of each codepoint
  std::vector<uint8_t> flags;         // BreakFlags per codepoint
  std::vector<float> prefixWidth;     // text.size() + 1 entries, em
  float ascender = 0, descender = 0;  // em, the largest of the faces used
  int missing = 0;                    // glyphs no face could supply
  uint32_t firstMissing = 0;          // the codepoint behind the first of them
  bool validUtf8 = true;
};

class Shaper {
 public:
  explicit Shaper(const FontSet& fonts);
  ~Shaper();
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  // utf8 holds no line breaks. forceRtl makes the base direction right-to-left; otherwise the
  // first strong character decides.
  void Shape(std::string_view utf8, bool forceRtl, ShapedParagraph& out);

 private:
  int ChooseFace(uint32_t cp, hb_script_t script) const;
  void ShapeRun(const ShapedParagraph& para, ShapedRun& run, hb_script_t script, std::vector<ShapedGlyph>& glyphs);

  const FontSet& fonts_;
  hb_buffer_t* buffer_;
  std::vector<FriBidiBracketType> brackets_;
  std::vector<hb_script_t> scripts_;
  std::vector<int> faces_;
};

}  // namespace bistrova::text
