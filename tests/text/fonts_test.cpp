// Font discovery: the Noto families by name, and what happens when one is missing.
#include <gtest/gtest.h>
#include <hb.h>

#include <utility>

#include "app/text/text_engine.h"
#include "platform/log.h"
#include "text_support.h"

namespace bistrova::text {
namespace {

using testing::Request;
using testing::SharedEngine;

// Checks font slots both directly on a FontSet and through TextEngine::Layout. The first test
// reads the shared engine, while the others build a FontSet or TextEngine of their own, because
// they depend on fresh state: which faces are open, which family was requested or which errors
// have been logged. Where errors are counted, the place of the LogCapture before or after the
// engine's construction decides which messages it sees.
TEST(Fonts, EachSlotOpensItsFamilyAndCoversItsScript) {
  const TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  struct Case {
    FontSlot slot;
    const char* family;
    uint32_t sample;
  };
  const Case cases[] = {
      {FontSlot::Latin, "Noto Sans", 'A'},
      {FontSlot::Han, "Noto Sans CJK SC", 0x91D1},     // 金
      {FontSlot::Arabic, "Noto Sans Arabic", 0x0628},  // ب
  };
  const FontSet& fonts = engine.Fonts();
  for (const Case& c : cases) {
    // A negative index means the slot has no face, so the assertion ends the test before Info is
    // asked about it.
    const int face = fonts.SlotFace(c.slot);
    ASSERT_GE(face, 0) << c.family;
    // The family FreeType reads from the file: a wrong collection index would name another face.
    EXPECT_EQ(fonts.Info(face).family, c.family);
    EXPECT_TRUE(fonts.Covers(face, c.sample)) << c.family;
    EXPECT_GT(fonts.Info(face).ascender, 0.5f) << c.family;
  }
  // The Latin face lacks 金, so that character has to come from another slot's face.
  EXPECT_FALSE(fonts.Covers(fonts.SlotFace(FontSlot::Latin), 0x91D1));
}

// Readers of Traditional characters get the Traditional face of the same collection, and
// shaped Han text takes its glyphs: the same character is drawn in another shape.
TEST(Fonts, TraditionalFamiliesDrawHanInTheTraditionalFace) {
  SKIP_WITHOUT_NOTO(SharedEngine());
  TextEngineOptions traditional;
  traditional.families = FontFamilies::Traditional();
  TextEngine engines[2] = {TextEngine{}, TextEngine{traditional}};
  const char* families[2] = {"Noto Sans CJK SC", "Noto Sans CJK TC"};
  uint32_t glyphs[2] = {};
  for (int i = 0; i < 2; ++i) {
    const FontSet& fonts = engines[i].Fonts();
    ASSERT_TRUE(fonts.HasRequestedFamily(FontSlot::Han)) << families[i];
    EXPECT_EQ(fonts.Info(fonts.SlotFace(FontSlot::Han)).family, families[i]);
    const TextLayout layout = engines[i].Layout(Request("\xE9\xAA\xA8"));  // 骨, drawn differently in each
    ASSERT_EQ(layout.quads.size(), 1u);
    EXPECT_EQ(layout.missingGlyphs, 0);
    glyphs[i] = layout.quads[0].glyph;
  }
  EXPECT_NE(glyphs[0], glyphs[1]);
}

TEST(Fonts, FacesLetGoAfterTheStartShapeAndDrawAtTheirFirstUse) {
  SKIP_WITHOUT_NOTO(SharedEngine());
  FontSet fonts;  // fresh: only its Latin face is still open
  const std::pair<FontSlot, uint32_t> samples[] = {{FontSlot::Han, 0x91D1}, {FontSlot::Arabic, 0x0628}};
  for (const auto& [slot, cp] : samples) {
    const int face = fonts.SlotFace(slot);
    ASSERT_GE(face, 0);
    hb_codepoint_t glyph = 0;
    // Shaping comes first, then drawing with the glyph it found, so both uses are tried on the
    // same face.
    ASSERT_TRUE(hb_font_get_nominal_glyph(fonts.ShapingFont(face), cp, &glyph)) << cp;
    GlyphBitmap bitmap;
    ASSERT_TRUE(fonts.Rasterise(face, glyph, 32, bitmap)) << cp;
    EXPECT_GT(bitmap.width * bitmap.height, 100) << cp;
  }
}

TEST(Fonts, MissingFamilyLogsOnceAndFallsBackToTheLanguage) {
  SKIP_WITHOUT_NOTO(SharedEngine());
  // Must exist before the engine, since the error is logged while the engine is being built.
  LogCapture log;
  TextEngineOptions options;
  options.families.latin = "Bistrova Nonexistent Sans";
  TextEngine engine(options);

  int errors = 0;
  for (const auto& line : log.lines()) {
    if (line.level == LogLevel::Error) ++errors;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.ContainsError("'Bistrova Nonexistent Sans' is not installed"));
  EXPECT_FALSE(engine.Fonts().HasRequestedFamily(FontSlot::Latin));
  EXPECT_TRUE(engine.Fonts().HasRequestedFamily(FontSlot::Arabic));

  // No missing glyphs here shows that another face stands in for the Latin slot.
  const TextLayout layout = engine.Layout(Request("English Coins Day 1"));
  EXPECT_EQ(layout.missingGlyphs, 0);
  EXPECT_FALSE(layout.quads.empty());
}

TEST(Fonts, GlyphNoFaceHasIsCountedDrawnAsABoxAndLoggedOnce) {
  SKIP_WITHOUT_NOTO(SharedEngine());
  TextEngine engine;
  // Created after the engine, so messages from font loading stay out of the count.
  LogCapture log;
  // U+10000, a Linear B syllable: in none of the three faces.
  const TextLayout first = engine.Layout(Request("Day \xF0\x90\x80\x80 1"));
  const TextLayout second = engine.Layout(Request("\xF0\x90\x80\x80"));
  EXPECT_EQ(first.missingGlyphs, 1);
  EXPECT_EQ(second.missingGlyphs, 1);
  // "Day " fills bytes 0 to 3 and the four-byte character bytes 4 to 7, so this range holds just
  // its quad. Glyph 0 is the font's own "not defined" box.
  const auto boxes = testing::QuadsIn(first, 4, 8);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].glyph, 0u);
  int errors = 0;
  for (const auto& line : log.lines()) {
    if (line.level == LogLevel::Error) ++errors;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.ContainsError("U+10000"));
}

}  // namespace
}  // namespace bistrova::text
