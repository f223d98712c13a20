/*
 * Checks the game's pictures by their pixels instead of against stored images. The suite's set-up
 * registers the art in a store of its own and loads each listed path once into a shared map, which
 * the fixture's tests then read for size, clear corners, soft edges, distinct colours and
 * stretchable middles. One test draws each picture again to compare the bytes, and the last goes
 * through an engine to cover caching and unknown paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content/art/art.h"
#include "core/foods_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace bistrova {
namespace {

// Every picture is drawn once for the whole suite; drawing is the slow part.
class ArtCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_ = new ResourceStore;
    content::RegisterArt(*store_);
    // The tests share these pictures, so they must leave them unchanged.
    for (const std::string& path : content::ArtPaths()) sprites_[path] = store_->LoadSprite(path);
  }
  static void TearDownTestSuite() {
    sprites_.clear();
    delete store_;
    store_ = nullptr;
  }
  static uint8_t Alpha(const Sprite& s, int x, int y) {
    return s.Pixels()[(static_cast<size_t>(y) * s.width + x) * 4 + 3];
  }
  static ResourceStore* store_;
  static std::map<std::string, SpritePtr> sprites_;
};
ResourceStore* ArtCatalogue::store_ = nullptr;
std::map<std::string, SpritePtr> ArtCatalogue::sprites_;

TEST_F(ArtCatalogue, EveryIngredientHasAnIconAndADishLabel) {
  const std::vector<std::string> paths = content::ArtPaths();
  const std::set<std::string> all(paths.begin(), paths.end());
  EXPECT_EQ(all.size(), paths.size()) << "a path is registered twice";
  for (std::string_view name : kFoodsTypeNames) {
    EXPECT_TRUE(all.count("Foodicon/" + std::string(name))) << name;
    EXPECT_TRUE(all.count("Foodicon/plateFood/" + std::string(name))) << name;
  }
  for (const char* p : {"Settle/emoji_1", "Settle/emoji_4", "Settle/emoji_5", "Settle/emoji_6", "UI/spinner",
                        "UI/finger", "UI/cloud", "UI/skin_0", "UI/skin_8"})
    EXPECT_TRUE(all.count(p)) << p;
}

TEST_F(ArtCatalogue, EveryPictureIsAWellFormedAntialiasedShapeWithClearCorners) {
  // Clearing the lowest set bit leaves zero just for a power of two: 128 & 127 is 0, while 96 & 95
  // is 64.
  auto powerOfTwo = [](int v) { return v >= 32 && v <= 512 && (v & (v - 1)) == 0; };
  for (const auto& [path, s] : sprites_) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, path);
    EXPECT_TRUE(powerOfTwo(s->width) && powerOfTwo(s->height)) << s->width << "x" << s->height;
    if (path.rfind("Foodicon/", 0) == 0 || path.rfind("Settle/", 0) == 0) {
      EXPECT_EQ(s->width, 128);
      EXPECT_EQ(s->height, 128);
    }
    ASSERT_EQ(s->Pixels().size(), static_cast<size_t>(s->width) * s->height * 4);
    int drawn = 0, soft = 0;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) {
        const uint8_t a = Alpha(*s, x, y);
        drawn += a > 0;
        soft += a > 0 && a < 255;
      }
    // For 128 by 128 pixels this asks for more than 1638 drawn ones and, below, more than 128 soft
    // ones. An outline grows with the sides, not the area, hence the sum of width and height
    // there.
    EXPECT_GT(drawn, s->width * s->height / 10) << "nearly empty";
    EXPECT_GT(soft, (s->width + s->height) / 2) << "hard, aliased edges";
    for (auto [x, y] : {std::pair{0, 0}, {s->width - 1, 0}, {0, s->height - 1}, {s->width - 1, s->height - 1}})
      EXPECT_EQ(Alpha(*s, x, y), 0) << "corner " << x << "," << y;
  }
}

// An alpha-weighted colour histogram (5 levels per channel); L1 distance between two is 0..2.
std::vector<double> Histogram(const Sprite& s) {
  std::vector<double> h(125, 0.0);
  double total = 0;
  for (size_t i = 0; i < s.Pixels().size(); i += 4) {
    const double a = s.Pixels()[i + 3] / 255.0;
    // Each channel falls into a level from 0 to 4, as 255 * 5 / 256 is 4. The colour (255, 128, 0)
    // gives 4 * 25 + 2 * 5 + 0 = 110.
    const int bin = (s.Pixels()[i] * 5 / 256) * 25 + (s.Pixels()[i + 1] * 5 / 256) * 5 + s.Pixels()[i + 2] * 5 / 256;
    h[static_cast<size_t>(bin)] += a;
    total += a;
  }
  // Scaled to a sum of 1, so that the size of the drawing does not count. The picture needs at
  // least one drawn pixel, or the total is zero.
  for (double& v : h) v /= total;
  return h;
}

TEST_F(ArtCatalogue, IngredientIconsArePairwiseDistinct) {
  std::vector<std::pair<std::string_view, std::vector<double>>> hist;
  for (std::string_view name : kFoodsTypeNames)
    hist.emplace_back(name, Histogram(*sprites_.at("Foodicon/" + std::string(name))));
  double closest = 2;
  std::string pair;
  for (size_t i = 0; i < hist.size(); ++i)
    for (size_t j = i + 1; j < hist.size(); ++j) {
      double d = 0;
      for (size_t k = 0; k < hist[i].second.size(); ++k) d += std::fabs(hist[i].second[k] - hist[j].second[k]);
      if (d < closest) closest = d, pair = std::string(hist[i].first) + " / " + std::string(hist[j].first);
    }
  // A distance of 0.4 means that a fifth of the colour weight sits in other bins, since moved
  // weight counts once where it leaves and once where it arrives.
  EXPECT_GT(closest, 0.4) << "closest pair: " << pair;
}

TEST_F(ArtCatalogue, NineSliceBordersFitAndTheStretchedMiddleIsEven) {
  const std::set<std::string> sliced = {"UI/panel",       "UI/panel_dark",   "UI/button_green", "UI/button_orange",
                                        "UI/button_blue", "UI/button_red",   "UI/button_grey",  "UI/bar_bg",
                                        "UI/bar_fill",    "UI/request_card", "UI/ribbon",       "UI/day_slot"};
  for (const auto& [path, s] : sprites_) {
    SCOPED_TRACE(path);
    const Vec4 b = s->border;  // left, bottom, right, top
    const bool has = b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
    // Works both ways: a new picture with a border has to join the list, and a listed one must not
    // lose its border.
    EXPECT_EQ(has, sliced.count(path) == 1);
    if (!has) continue;
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0);
    EXPECT_LT(b.x + b.z, s->width);
    EXPECT_LT(b.y + b.w, s->height);
    // Stretching repeats the middle columns, so along every row they must look the same
    // (compared premultiplied: the colour of a clear pixel does not show).
    const int x0 = static_cast<int>(b.x), x1 = s->width - static_cast<int>(b.z);
    // Adding 127 rounds to the nearest: 201 at alpha 128 gives 101, where plain division would
    // give 100. Alpha itself is compared unscaled.
    auto premul = [&, &s = s](int x, int y, int c) {
      const uint8_t* p = &s->Pixels()[(static_cast<size_t>(y) * s->width + x) * 4];
      return c == 3 ? p[3] : (p[c] * p[3] + 127) / 255;
    };
    // Each row is compared with its own first middle column, with two levels of difference
    // allowed.
    int worst = 0;
    for (int y = 0; y < s->height; ++y)
      for (int x = x0 + 1; x < x1; ++x)
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(premul(x, y, c) - premul(x0, y, c)));
    EXPECT_LE(worst, 2);
  }
}

TEST_F(ArtCatalogue, DrawingIsDeterministic) {
  for (const auto& [path, s] : sprites_) {
    // Drawn without the store, so it is a new picture and not the cached one.
    const SpritePtr again = content::GenerateArt(path);
    ASSERT_TRUE(again) << path;
    EXPECT_TRUE(again->rgba == s->Pixels()) << path;
    EXPECT_EQ(again->border, s->border) << path;
  }
}

TEST(ArtResources, LoadThroughTheEngineOnceAndUnknownPathsSayNo) {
  Engine engine;
  content::RegisterArt(engine.resources());
  const SpritePtr coin = Resources::LoadSprite("UI/coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(Resources::LoadSprite("UI/coin").get(), coin.get()) << "drawn again";
  // Capture starts ahead of the failing lookups; both hand back an empty pointer, and the logged
  // error has to name the path.
  LogCapture log;
  EXPECT_FALSE(Resources::LoadSprite("UI/nothing"));
  EXPECT_FALSE(content::GenerateArt("UI/nothing"));
  EXPECT_TRUE(log.ContainsError("UI/nothing"));
}

}  // namespace
}  // namespace bistrova
