// Box layout: wrapping, alignment, paragraphs and best fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "text_support.h"

namespace bistrova::text {
namespace {

using testing::QuadsIn;
using testing::Request;
using testing::SharedEngine;

// Lays out text with the shared engine and judges the result by geometry: line count, block size
// and the ink of the quads. InkOf joins quads into one rectangle, and LineOf turns the quads of a
// byte range into a line index, so a test can name a word by its bytes in the source string and
// ask where it landed. Expected positions come from the box or from a first, unconstrained layout
// rather than from fixed glyph metrics. The tests set what they need on their own TextRequest, as
// the engine is shared.
struct Ink {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

// With no quads the result stays inside out (x0 = 1e9, x1 = -1e9), so a comparison against it says
// nothing about real ink.
Ink InkOf(const std::vector<GlyphQuad>& quads) {
  Ink ink;
  for (const GlyphQuad& q : quads) {
    ink.x0 = std::min(ink.x0, q.x0), ink.y0 = std::min(ink.y0, q.y0);
    ink.x1 = std::max(ink.x1, q.x1), ink.y1 = std::max(ink.y1, q.y1);
  }
  return ink;
}

// The line a run of bytes sits on, from its ink's vertical middle; -1 if it spans lines.
int LineOf(const TextLayout& layout, size_t begin, size_t end) {
  const float lineHeight = layout.height / static_cast<float>(layout.lineCount);
  std::set<int> lines;
  for (const GlyphQuad& q : QuadsIn(layout, begin, end)) {
    lines.insert(static_cast<int>(std::floor(0.5f * (q.y0 + q.y1) / lineHeight)));
  }
  // A range without quads also gives -1, so a caller that expects a line number fails then too.
  return lines.size() == 1 ? *lines.begin() : -1;
}

TEST(Layout, WrapsWordsAndIdeographsWithinTheBox) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  struct Case {
    std::string text;
    float boxWidth;
    std::vector<std::string> words;  // in logical order; each must stay on one line
  };
  const Case cases[] = {
      {"English Coins Day 1 and more coins", 150, {"English", "Coins", "Day", "more", "coins"}},
      {"بالعربية عملات اليوم", 120, {"بالعربية", "عملات", "اليوم"}},
      {"简体中文金币第1天简体中文", 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextRequest req = Request(c.text, 24);
    req.boxWidth = c.boxWidth;
    const TextLayout layout = engine.Layout(req);
    EXPECT_GE(layout.lineCount, 2);
    EXPECT_FALSE(layout.overflow);
    EXPECT_LE(layout.width, c.boxWidth);
    const Ink ink = InkOf(layout.quads);
    // Ink may reach slightly past a glyph's advance, so the ink checks allow 2 pixels where the
    // layout's own width must fit exactly.
    EXPECT_GE(ink.x0, -2.0f);
    EXPECT_LE(ink.x1, c.boxWidth + 2.0f);
    EXPECT_LE(ink.y1, layout.height + 2.0f);
    // Words are never split, and lines follow the logical order whatever the direction.
    int previous = 0;
    for (const std::string& w : c.words) {
      // The search is case-sensitive, so "Coins" and "coins" find two different places in the
      // English line.
      const size_t at = c.text.find(w);
      const int line = LineOf(layout, at, at + w.size());
      EXPECT_GE(line, previous) << w;
      previous = line;
    }
    // The last word has to sit on the last line, which rules out an extra empty line at the end.
    // The Chinese case lists no words and is checked by its box alone.
    if (!c.words.empty()) {
      EXPECT_EQ(previous, layout.lineCount - 1);
    }
  }
}

TEST(Layout, NewlinesStartParagraphsWithTheirOwnDirection) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  const std::string text = "Day 12\r\nاليوم 12";
  TextRequest req = Request(text);
  req.boxWidth = 400;
  req.hAlign = HAlign::Right;
  const TextLayout layout = engine.Layout(req);
  // Two lines, not three: "\r\n" counts as one break.
  ASSERT_EQ(layout.lineCount, 2);
  EXPECT_EQ(LineOf(layout, 0, 6), 0);
  const size_t arabic = text.find("اليوم");
  EXPECT_EQ(LineOf(layout, arabic, text.size()), 1);
  // Second paragraph is right-to-left: its number sits left of its word.
  const Ink digits = InkOf(QuadsIn(layout, text.rfind("12"), text.size()));
  // The word is five letters of two bytes each, hence 10. The search for "12" runs from the end
  // because the first paragraph holds the same number.
  const Ink word = InkOf(QuadsIn(layout, arabic, arabic + 10));
  EXPECT_LT(digits.x1, word.x0 + 1);
  EXPECT_NEAR(word.x1, 400, 3);
}

TEST(Layout, AlignsTheBlockInTheBox) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  const float boxW = 300, boxH = 120;
  struct Case {
    HAlign h;
    VAlign v;
    float left, top;  // expected top-left of the text block
  };
  TextRequest probe = Request("Coins 500", 24);
  const TextLayout natural = engine.Layout(probe);
  const float w = natural.width, h = natural.height;
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0, 0},
      {HAlign::Center, VAlign::Middle, (boxW - w) / 2, (boxH - h) / 2},
      {HAlign::Right, VAlign::Bottom, boxW - w, boxH - h},
      {HAlign::Center, VAlign::Top, (boxW - w) / 2, 0},
  };
  // Ink does not start exactly at the block's corner. Subtracting the ink of the unaligned layout
  // cancels that offset and leaves only the shift made by alignment: a block 100 wide, centred in
  // 300, moves by 100.
  const Ink base = InkOf(natural.quads);
  for (const Case& c : cases) {
    TextRequest req = probe;
    req.boxWidth = boxW;
    req.boxHeight = boxH;
    req.hAlign = c.h;
    req.vAlign = c.v;
    const TextLayout layout = engine.Layout(req);
    const Ink ink = InkOf(layout.quads);
    EXPECT_NEAR(ink.x0 - base.x0, c.left, 0.01f);
    EXPECT_NEAR(ink.y0 - base.y0, c.top, 1.0f);  // baselines snap to whole pixels
  }
}

TEST(Layout, BestFitShrinksUntilTheTextFits) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  struct Case {
    std::string text;
    float boxWidth, boxHeight;
    bool wrap;
    bool shrinks;
  };
  const Case cases[] = {
      {"English Coins Day 1", 400, 60, true, false},
      {"English Coins Day 1 and many more coins to collect", 160, 60, true, true},
      {"金币 +12500", 60, 40, false, true},
      {"بالعربية عملات اليوم", 90, 30, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextRequest req = Request(c.text, 32);
    req.boxWidth = c.boxWidth;
    req.boxHeight = c.boxHeight;
    // Without wrapping the text must fit the width on a single line, so the size is the only thing
    // that can give way.
    req.wordWrap = c.wrap;
    req.bestFit = true;
    req.minPixelSize = 4;
    const TextLayout layout = engine.Layout(req);
    EXPECT_FALSE(layout.overflow);
    EXPECT_LE(layout.width, c.boxWidth + 0.01f);
    EXPECT_LE(layout.height, c.boxHeight + 0.01f);
    if (c.shrinks) {
      EXPECT_LT(layout.pixelSize, 32.0f);
      // Not shrunk further than needed: a little larger no longer fits.
      TextRequest bigger = req;
      bigger.bestFit = false;
      bigger.pixelSize = layout.pixelSize + 0.5f;
      EXPECT_TRUE(engine.Layout(bigger).overflow);
    } else {
      // Text that already fits keeps the requested size exactly, so the comparison needs no
      // tolerance.
      EXPECT_EQ(layout.pixelSize, 32.0f);
    }
  }
}

TEST(Layout, TooLongWordIsCutAndReportedWithoutBestFit) {
  TextEngine& engine = SharedEngine();
  SKIP_WITHOUT_NOTO(engine);
  TextRequest req = Request("Supercalifragilistic", 24);
  req.boxWidth = 60;
  const TextLayout layout = engine.Layout(req);
  EXPECT_TRUE(layout.overflow);
  EXPECT_GE(layout.lineCount, 3);
  EXPECT_LE(layout.width, 60.0f);
  // The word has 20 letters, so one quad for each shows that cutting it drops and repeats nothing.
  EXPECT_EQ(layout.quads.size(), 20u);
}

}  // namespace
}  // namespace bistrova::text
