// Shaping and bidi: what comes out on screen, judged by where each cluster's quads land.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text_support.h"

namespace bistrova::text {
namespace {

using testing::QuadsIn;
using testing::Request;
using testing::SharedEngine;

enum class Dir { Ltr, Rtl };

struct Segment {
  std::string text;  // a unique substring of the line
  Dir dir = Dir::Ltr;
};

struct OrderCase {
  std::string line;
  bool rtl;
  std::vector<Segment> leftToRight;  // the segments as they must appear on screen
};

float CentreX(const std::vector<GlyphQuad>& quads) {
  float lo = 1e9f, hi = -1e9f;
  for (const GlyphQuad& q : quads) lo = std::min(lo, q.x0), hi = std::max(hi, q.x1);
  return 0.5f * (lo + hi);
}

TEST(Shaping, MixedLinesComeOutInBidiOrder) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  const OrderCase cases[] = {
      // Arabic first: right-to-left line, the number reads left to right on its left.
      {"اليوم 12", false, {{"1"}, {"2"}, {"اليوم", Dir::Rtl}}},
      {"اليوم 12", true, {{"1"}, {"2"}, {"اليوم", Dir::Rtl}}},
      {"عملات 12 يوم", false, {{"يوم", Dir::Rtl}, {"1"}, {"2"}, {"عملات", Dir::Rtl}}},
      // Latin first: left-to-right line; an Arabic-Indic digit before Arabic joins its run.
      {"Day ٣ يوم", false, {{"Day"}, {"يوم", Dir::Rtl}, {"٣"}}},
      {"Day ٣ يوم", true, {{"يوم", Dir::Rtl}, {"٣"}, {"Day"}}},
      // A European digit after Arabic letters counts as an Arabic number.
      {"English عملات 3", false, {{"English"}, {"3"}, {"عملات", Dir::Rtl}}},
      {"金币 +500", false, {{"金币"}, {"+500"}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.line + (c.rtl ? " (rtl)" : ""));
    TextRequest req = Request(c.line);
    req.rtlHint = c.rtl;
    const TextLayout layout = engine.Layout(req);
    ASSERT_EQ(layout.missingGlyphs, 0);
    float previous = -1e9f;
    for (const Segment& s : c.leftToRight) {
      const size_t at = c.line.find(s.text);
      ASSERT_NE(at, std::string::npos) << s.text;
      std::vector<GlyphQuad> quads = QuadsIn(layout, at, at + s.text.size());
      ASSERT_FALSE(quads.empty()) << s.text;
      const float centre = CentreX(quads);
      EXPECT_GT(centre, previous) << s.text << " is out of place";
      previous = centre;
      // Inside a segment: logical order runs with the segment's direction.
      std::sort(quads.begin(), quads.end(),
                [](const GlyphQuad& a, const GlyphQuad& b) { return a.x0 + a.x1 < b.x0 + b.x1; });
      for (size_t i = 1; i < quads.size(); ++i) {
        if (s.dir == Dir::Ltr)
          EXPECT_LT(quads[i - 1].sourceByte, quads[i].sourceByte) << s.text;
        else
          EXPECT_GT(quads[i - 1].sourceByte, quads[i].sourceByte) << s.text;
      }
    }
  }
}

uint32_t GlyphAt(const TextLayout& layout, size_t byte) {
  const auto quads = QuadsIn(layout, byte, byte + 1);
  return quads.size() == 1 ? quads[0].glyph : 0;
}

TEST(Shaping, ArabicLettersTakeJoinedForms) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  // Dual-joining letters: initial, medial and final forms differ from the isolated one.
  const uint32_t beh = GlyphAt(engine.Layout(Request("ب")), 0);
  ASSERT_NE(beh, 0u);
  const TextLayout three = engine.Layout(Request("ببب"));
  const uint32_t initial = GlyphAt(three, 0), medial = GlyphAt(three, 2), final = GlyphAt(three, 4);
  for (uint32_t form : {initial, medial, final}) {
    EXPECT_NE(form, 0u);
    EXPECT_NE(form, beh);
  }
  EXPECT_NE(initial, medial);
  EXPECT_NE(medial, final);
  EXPECT_NE(initial, final);

  // In a real word each letter differs from itself standing alone.
  const std::string word = "بيت";
  const TextLayout joined = engine.Layout(Request(word));
  for (size_t byte = 0; byte < word.size(); byte += 2) {
    const uint32_t alone = GlyphAt(engine.Layout(Request(word.substr(byte, 2))), 0);
    EXPECT_NE(GlyphAt(joined, byte), alone) << "letter at byte " << byte;
  }
  // A space breaks the joining again.
  const TextLayout apart = engine.Layout(Request("ب ب"));
  EXPECT_EQ(GlyphAt(apart, 0), beh);
  EXPECT_EQ(GlyphAt(apart, 3), beh);
}

TEST(Shaping, EachLanguageSampleRendersCompletely) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  const char* samples[] = {
      "简体中文 金币 第1天",
      "بالعربية عملات اليوم",
      "English Coins Day 1",
      "Day 1 金币 عملات +500",
  };
  for (const char* text : samples) {
    SCOPED_TRACE(text);
    const TextLayout layout = engine.Layout(Request(text, 32));
    EXPECT_EQ(layout.missingGlyphs, 0);
    ASSERT_FALSE(layout.quads.empty());
    EXPECT_EQ(layout.lineCount, 1);
    for (const GlyphQuad& q : layout.quads) {
      EXPECT_NE(q.glyph, 0u);
      EXPECT_LT(q.x0, q.x1);
      EXPECT_LT(q.y0, q.y1);
      EXPECT_GE(q.u0, 0.0f);
      EXPECT_LE(q.u1, 1.0f);
      EXPECT_GE(q.v0, 0.0f);
      EXPECT_LE(q.v1, 1.0f);
    }
  }
}

}  // namespace
}  // namespace bistrova::text
