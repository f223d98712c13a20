// The glyph atlas: caching across layouts, what the renderer sees change, and a full atlas.
#include <gtest/gtest.h>

#include <string>

#include "app/text/glyph_atlas.h"
#include "text_support.h"

namespace bistrova::text {
namespace {

using testing::Request;
using testing::SharedEngine;

// Sum of the atlas texels under a quad's UV rectangle.
long InkUnder(const GlyphAtlas& atlas, const GlyphQuad& q) {
  long sum = 0;
  const int x0 = static_cast<int>(q.u0 * atlas.Width() + 0.5f);
  const int x1 = static_cast<int>(q.u1 * atlas.Width() + 0.5f);
  const int y0 = static_cast<int>(q.v0 * atlas.Height() + 0.5f);
  const int y1 = static_cast<int>(q.v1 * atlas.Height() + 0.5f);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += atlas.Pixels()[y * atlas.Width() + x];
  }
  return sum;
}

TEST(Atlas, SecondLayoutReusesCachedGlyphs) {
  SKIP_WITHOUT_NOTO(SharedEngine());
  TextEngine engine;
  const char* texts[] = {"简体中文 金币 第1天", "بالعربية عملات اليوم", "English Coins Day 1"};
  for (const char* t : texts) engine.Layout(Request(t, 24));
  GlyphAtlas& atlas = engine.Atlas();
  const size_t glyphs = atlas.GlyphCount();
  const uint64_t version = atlas.Version();
  EXPECT_GT(glyphs, 20u);
  EXPECT_FALSE(atlas.TakeDirtyRect().Empty());

  for (const char* t : texts) {
    // 23 px shares the 24 px bucket: same bitmaps, scaled.
    for (float size : {24.0f, 23.0f}) {
      const TextLayout again = engine.Layout(Request(t, size));
      EXPECT_EQ(again.missingGlyphs, 0);
      for (const GlyphQuad& q : again.quads) EXPECT_GT(InkUnder(atlas, q), 0) << t;
    }
  }
  EXPECT_EQ(atlas.GlyphCount(), glyphs);
  EXPECT_EQ(atlas.Version(), version);
  EXPECT_TRUE(atlas.TakeDirtyRect().Empty());

  // Another size bucket rasterises anew.
  engine.Layout(Request("English Coins Day 1", 40));
  EXPECT_GT(atlas.GlyphCount(), glyphs);
  EXPECT_GT(atlas.Version(), version);
  EXPECT_FALSE(atlas.TakeDirtyRect().Empty());
}

TEST(Atlas, FullAtlasIsClearedOnceLoggedAndLayoutsStayValid) {
  SKIP_WITHOUT_NOTO(SharedEngine());
  TextEngineOptions options;
  options.atlasSize = 128;
  TextEngine engine(options);
  LogCapture log;
  const uint64_t epoch = engine.Atlas().Epoch();
  const std::string texts[] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ",    "abcdefghijklm",
                               "nopqrstuvwxyz", "简体中文金币第天", "بالعربية عملات"};
  for (int round = 0; round < 2; ++round) {
    for (const std::string& t : texts) {
      const TextLayout layout = engine.Layout(Request(t, 30));
      EXPECT_EQ(layout.atlasEpoch, engine.Atlas().Epoch());
      EXPECT_FALSE(layout.quads.empty());
      // Every quad points at its glyph in the current atlas, not at cleared texels.
      for (const GlyphQuad& q : layout.quads) EXPECT_GT(InkUnder(engine.Atlas(), q), 0) << t;
    }
  }
  EXPECT_GT(engine.Atlas().Epoch(), epoch + 1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("glyph atlas full"));
}

TEST(Atlas, ShelvesPackWithoutOverlap) {
  GlyphAtlas atlas(64);
  GlyphBitmap bitmap;
  bitmap.width = 10;
  bitmap.height = 11;
  bitmap.pixels.assign(110, 255);
  // 5 glyphs fit on a 64-wide shelf (11 texels with padding), and 5 shelves of 12 rows.
  for (uint32_t g = 0; g < 25; ++g) {
    const AtlasGlyph& a = atlas.Insert(GlyphKey(0, g, 12), bitmap);
    EXPECT_EQ(a.x, (g % 5) * 11);
    EXPECT_EQ(a.y, (g / 5) * 12);
  }
  EXPECT_EQ(atlas.Epoch(), 1u);
  const uint64_t version = atlas.Version();
  atlas.Insert(GlyphKey(0, 25, 12), bitmap);  // no room: cleared, then packed first
  EXPECT_EQ(atlas.Epoch(), 2u);
  EXPECT_GT(atlas.Version(), version);
  EXPECT_EQ(atlas.GlyphCount(), 1u);
  EXPECT_EQ(atlas.Find(GlyphKey(0, 0, 12)), nullptr);
  ASSERT_NE(atlas.Find(GlyphKey(0, 25, 12)), nullptr);
  EXPECT_EQ(atlas.Find(GlyphKey(0, 25, 12))->x, 0);
}

TEST(Atlas, GrowsKeepingEveryGlyphBeforeItIsEverCleared) {
  GlyphAtlas atlas(128, 32);
  LogCapture log;
  GlyphBitmap bitmap;
  bitmap.width = 10;
  bitmap.height = 11;
  bitmap.pixels.assign(110, 200);
  const AtlasGlyph first = atlas.Insert(GlyphKey(0, 0, 12), bitmap);
  EXPECT_EQ(atlas.Width(), 32);
  // 100 of them need 110 x 120 texels: two doublings, no clearing.
  for (uint32_t g = 1; g < 100; ++g) atlas.Insert(GlyphKey(0, g, 12), bitmap);
  EXPECT_EQ(atlas.Width(), 128);
  EXPECT_EQ(atlas.Epoch(), 3u) << "UVs from before a doubling are stale";
  EXPECT_EQ(atlas.GlyphCount(), 100u);
  ASSERT_NE(atlas.Find(GlyphKey(0, 0, 12)), nullptr);
  EXPECT_EQ(atlas.Find(GlyphKey(0, 0, 12))->x, first.x);
  EXPECT_EQ(atlas.Pixels()[static_cast<size_t>(first.y + 10) * atlas.Width() + first.x + 9], 200);
  EXPECT_TRUE(log.lines().empty());
  // A glyph wider than the present size but within the largest makes room for itself.
  GlyphAtlas small(128, 16);
  bitmap.width = 40;
  bitmap.pixels.assign(40 * 11, 1);
  EXPECT_EQ(small.Insert(GlyphKey(0, 1, 40), bitmap).width, 40);
  EXPECT_EQ(small.Width(), 64);
}

}  // namespace
}  // namespace bistrova::text
