/*
 * Lays out short Latin and Arabic texts with real fonts and checks the resulting quads by their
 * extent, order and colour, with no window or GL context. The tests share one font engine, and
 * most go through a fixture that draws into a batcher and returns the bounding box of its
 * vertices. Positions are in the rect's own units with y up, so the 400 x 100 rect spans -200 to
 * 200 and -50 to 50.
 */
#include "app/window/text_quads.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace bistrova::window {
namespace {

// Built on first use and kept for the whole process, so the tests share one engine. Logging to
// stderr is turned off before the engine is constructed.
text::TextEngine& Fonts() {
  static text::TextEngine* engine = [] {
    Log::SetStderr(false);
    return new text::TextEngine();
  }();
  return *engine;
}

struct Bounds {
  // Starts inside out, so the first vertex replaces all four values. With no vertices it stays
  // that way and would pass any "within the rect" check.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds Of(const UiBatcher& b) {
  Bounds r;
  for (const UiVertex& v : b.vertices()) {
    r.x0 = std::min(r.x0, v.position.x);
    r.y0 = std::min(r.y0, v.position.y);
    r.x1 = std::max(r.x1, v.position.x);
    r.y1 = std::max(r.y1, v.position.y);
  }
  return r;
}

class TextQuadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (!Fonts().HasFonts()) GTEST_SKIP() << "no fonts installed";
  }
  // A 400 x 100 rect centred on the origin, drawn at ppu screen pixels per unit.
  Bounds Draw(TextAnchor anchor, float ppu, UiBatcher& out) {
    // Callers reuse one batcher for several draws; without this the bounds would take in the
    // earlier ones.
    out.Clear();
    item.size = {400, 100};
    item.matrix = Mat4::Identity();
    text.alignment = anchor;
    AddTextQuads(Fonts(), text, item, ppu, false, 1, out);
    return Of(out);
  }
  Text text;
  UiItem item;
};

// Under the Arabic interface a figure keeps its sign in front; words stay right to left.
TEST_F(TextQuadsTest, FiguresReadLeftToRightUnderAnArabicInterface) {
  text.text = "+246";
  const text::TextRequest figure = RequestFor(text, {400, 100}, 1, true);
  EXPECT_FALSE(figure.rtlHint);
  const text::TextLayout layout = Fonts().Layout(figure);
  ASSERT_FALSE(layout.quads.empty());
  auto leftmost = std::min_element(layout.quads.begin(), layout.quads.end(),
                                   [](const auto& a, const auto& b) { return a.x0 < b.x0; });
  // Byte 0 of "+246" is the plus sign, so the leftmost glyph must be the sign.
  EXPECT_EQ(leftmost->sourceByte, 0u);
  text.text = "اليوم 12";
  EXPECT_TRUE(RequestFor(text, {400, 100}, 1, true).rtlHint);
}

TEST_F(TextQuadsTest, GlyphsStayInTheRectAtTheAlignedEdge) {
  text.text = "Coins 12";
  text.fontSize = 40;
  text.bestFit = false;
  UiBatcher b;
  struct Case {
    TextAnchor anchor;
    int h, v;  // -1 left/bottom, 0 centre, 1 right/top
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, -1, 1}, {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::LowerRight, 1, -1}};
  for (const Case& c : cases) {
    Bounds r = Draw(c.anchor, 1, b);
    // Guards the four checks below, which an empty batch would pass.
    ASSERT_FALSE(b.vertices().empty());
    EXPECT_GE(r.x0, -200.5f);
    EXPECT_LE(r.x1, 200.5f);
    EXPECT_GE(r.y0, -50.5f);
    EXPECT_LE(r.y1, 50.5f);
    const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    switch (c.h) {
      case -1:
        // The rect's left edge is at -200, so this allows a gap of up to 10 units before the first
        // glyph.
        EXPECT_LT(r.x0, -190);
        break;
      case 0:
        EXPECT_NEAR(cx, 0, 6);
        break;
      default:
        EXPECT_GT(r.x1, 190);
        break;
    }
    switch (c.v) {
      case 1:
        EXPECT_GT(r.y1, 30) << "upper text hangs from the top";
        break;
      case 0:
        EXPECT_NEAR(cy, 0, 10);
        break;
      default:
        EXPECT_LT(r.y0, -30);
        break;
    }
  }
}

TEST_F(TextQuadsTest, SameSizeInTheRectWhateverTheScreenScale) {
  text.text = "English Coins Day 1";
  text.fontSize = 30;
  UiBatcher b;
  const Bounds one = Draw(TextAnchor::MiddleCenter, 1, b);
  const Bounds three = Draw(TextAnchor::MiddleCenter, 3, b);
  // Rasterised three times larger, mapped back to the same local width.
  EXPECT_NEAR(three.x1 - three.x0, one.x1 - one.x0, (one.x1 - one.x0) * 0.05f);
}

TEST_F(TextQuadsTest, OutlineAndBoldAddCopiesUnderAndOverTheFill) {
  text.text = "12";
  UiBatcher plain, outlined;
  Draw(TextAnchor::MiddleCenter, 1, plain);
  text.outlineColor = Color::Black();
  text.bold = true;
  // The text is still "12" from the first draw; only the outline and bold differ.
  Draw(TextAnchor::MiddleCenter, 1, outlined);
  ASSERT_FALSE(plain.vertices().empty());
  EXPECT_EQ(outlined.vertices().size(), plain.vertices().size() * 10);
  // Outline first (drawn under), fill last.
  EXPECT_EQ(outlined.vertices().front().color, Color::Black());
  EXPECT_EQ(outlined.vertices().back().color, Color::White());
}

TEST_F(TextQuadsTest, LongTextShrinksIntoItsRectWithBestFit) {
  text.text = "بالعربية عملات اليوم 12 بالعربية عملات اليوم 12";
  // bestFit keeps its default here, unlike in the alignment test, which turns it off.
  text.fontSize = 90;
  UiBatcher b;
  const Bounds r = Draw(TextAnchor::MiddleCenter, 1, b);
  EXPECT_GE(r.x0, -200.5f);
  EXPECT_LE(r.x1, 200.5f);
  EXPECT_GE(r.y0, -50.5f);
  EXPECT_LE(r.y1, 50.5f);
}

}  // namespace
}  // namespace bistrova::window
