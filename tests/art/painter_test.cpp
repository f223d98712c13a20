/*
 * Tests the shape painter by its pixels. Shapes are built in design units, filled onto a canvas
 * with a colour or gradient, and read back either pixel by pixel or as a sum of alpha, which
 * stands for the covered area. From there the tests go on to fill rules, blend modes, gradients,
 * shadows and the conversion to a sprite. Expected values come from geometry or blending
 * arithmetic, so there are no reference images to renew.
 */
#include "content/art/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace bistrova::art {
namespace {

// A fully covered pixel adds 1 and an edge pixel its covered share, so an opaque shape sums to its
// area in pixels.
double AlphaSum(const Canvas& c) {
  double sum = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) sum += c.Pixel(x, y).a;
  return sum;
}

struct AreaCase {
  std::string name;
  std::function<ShapePtr()> shape;
  double area;
};

// Coverage-based edges must add up to the true area, whatever the orientation; a tile that
// is wrongly skipped or filled whole shows up as a block of area.
TEST(Painter, FilledAreaMatchesTheGeometry) {
  const double pi = 3.14159265358979;
  const std::vector<AreaCase> cases = {
      {"circle",
       [] {
         return Circle({64.3f, 63.7f}, 40);
       },
       pi * 40 * 40},
      {"small circle",
       [] {
         return Circle({20.5f, 30.2f}, 3);
       },
       pi * 9},
      {"turned ellipse",
       [] {
         return Ellipse({64, 64}, 50, 20, 33);
       },
       pi * 50 * 20},
      {"round rect",
       [] {
         // The second pair holds half sizes, so the box is 80 by 50; rounding takes (4 - pi) * 10
         // * 10, about 86, off the corners.
         return RoundRect({64, 64}, {40, 25}, 10, 17);
       },
       80.0 * 50 - (4 - pi) * 100},
      {"triangle",
       [] {
         return Polygon({{10, 10}, {110, 30}, {40, 100}});
       },
       0.5 * std::fabs((110 - 10) * (100 - 10) - (40 - 10) * (30 - 10))},
      {"ring",
       [] {
         return Ring({64, 64}, 40, 6);
       },
       pi * (46.0 * 46 - 34.0 * 34)},
      {"capsule",
       [] {
         return Capsule({20, 64}, {100, 64}, 10);
       },
       80.0 * 20 + pi * 100},
      {"half arc",
       [] {
         return Arc({64, 64}, 40, 5, 0, 180);
       },
       pi * 40 * 10 + pi * 25},  // half the band plus two half caps
      {"hole punched",
       [] {
         return Subtract(Circle({64, 64}, 50), Circle({64, 64}, 20));
       },
       pi * (2500 - 400)},
      {"moved and turned square",
       [] {
         // The move runs first and brings the centre to (60, 60), the pivot, so the 40 by 40
         // square turns in place.
         return Rotate(Move(RoundRect({40, 40}, {20, 20}, 0), {20, 20}), 45, {60, 60});
       },
       1600.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(128, 128);
    canvas.Fill(c.shape(), Color::White());
    // One percent plus a pixel: the circle of radius 3 covers only about 28 pixels, where one
    // percent alone would be very strict.
    EXPECT_NEAR(AlphaSum(canvas), c.area, c.area * 0.01 + 1.0);
  }
}

TEST(Painter, DesignUnitsScaleWithTheView) {
  // Both canvases show the same 128 by 128 design units, since 64 / 0.5 and 256 / 2 are 128; area
  // changes with the square of the scale.
  Canvas small(64, 64, 0.5f), big(256, 256, 2.0f);
  for (Canvas* c : {&small, &big}) c->Fill(Circle({64, 64}, 40), Color::White());
  const double area = 3.14159265358979 * 40 * 40;
  EXPECT_NEAR(AlphaSum(small), area * 0.25, area * 0.25 * 0.01);
  EXPECT_NEAR(AlphaSum(big), area * 4, area * 4 * 0.01);
}

TEST(Painter, EdgesAreAntialiasedAndTheInsideIsSolid) {
  Canvas c(128, 128);
  c.Fill(Circle({64, 64}, 40), Color::White());
  EXPECT_FLOAT_EQ(c.Pixel(64, 64).a, 1.0f);
  EXPECT_FLOAT_EQ(c.Pixel(2, 2).a, 0.0f);
  int partial = 0;
  for (int x = 0; x < 128; ++x) {
    const float a = c.Pixel(x, 64).a;
    if (a > 0 && a < 1) ++partial;
  }
  EXPECT_GE(partial, 2);  // one soft pixel on each side of the row
  EXPECT_LE(partial, 4);  // and no blur beyond that
}

// A pentagram's centre is wound twice: filled by nonzero, empty under even-odd.
TEST(Painter, FillRulesDecideSelfOverlaps) {
  std::vector<Vec2> star;
  for (int i = 0; i < 5; ++i) {
    // Steps of 144 degrees, two fifths of a turn, join every second corner of a pentagon; -90 puts
    // the first one at (64, 14).
    const float a = (-90 + 144.0f * static_cast<float>(i)) * kDeg2Rad;
    star.push_back({64 + 50 * std::cos(a), 64 + 50 * std::sin(a)});
  }
  Canvas nonzero(128, 128), evenOdd(128, 128);
  nonzero.Fill(Polygon(star, FillRule::NonZero), Color::White());
  evenOdd.Fill(Polygon(star, FillRule::EvenOdd), Color::White());
  EXPECT_FLOAT_EQ(nonzero.Pixel(64, 66).a, 1.0f);
  EXPECT_FLOAT_EQ(evenOdd.Pixel(64, 66).a, 0.0f);
  // A point of the star is filled either way.
  EXPECT_FLOAT_EQ(nonzero.Pixel(64, 20).a, 1.0f);
  EXPECT_FLOAT_EQ(evenOdd.Pixel(64, 20).a, 1.0f);
}

TEST(Painter, BlendModes) {
  const ShapePtr all = RoundRect({8, 8}, {8, 8}, 0);
  const ShapePtr left = RoundRect({4, 8}, {4, 8}, 0);
  struct Case {
    const char* name;
    Blend blend;
    Color inside, outside;  // pixel (2, 8) under the half, pixel (12, 8) beside it
  };
  const Color half{1, 0, 0, 0.5f};
  // Half-transparent red over opaque blue mixes to 0.5 of each at full alpha, whereas erasing
  // takes the alpha to 1 * (1 - 0.5) and keeps the blue. Over and atop agree on an opaque ground;
  // the empty canvas at the end tells them apart.
  const Case cases[] = {
      {"over", Blend::Over, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}},
      {"atop", Blend::Atop, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}},
      {"erase", Blend::Erase, {0, 0, 1, 0.5f}, {0, 0, 1, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Canvas c(16, 16);
    c.Fill(Move(all, {0, 0}), Color(0, 0, 1, 1));
    c.Fill(left, half, 0, k.blend);
    for (auto [x, want] : {std::pair{2, k.inside}, std::pair{12, k.outside}}) {
      const Color got = c.Pixel(x, 8);
      EXPECT_NEAR(got.r, want.r, 1e-4);
      EXPECT_NEAR(got.b, want.b, 1e-4);
      EXPECT_NEAR(got.a, want.a, 1e-4);
    }
  }
  // Atop never paints where nothing is drawn yet.
  Canvas empty(16, 16);
  empty.Fill(all, Color::White(), 0, Blend::Atop);
  EXPECT_EQ(AlphaSum(empty), 0.0);
}

TEST(Painter, SpritesCarryStraightAlpha) {
  Canvas c(8, 8);
  c.Fill(RoundRect({4, 4}, {4, 4}, 0), Color(1.0f, 0.5f, 0.0f, 0.5f));
  const SpritePtr s = c.ToSprite("test", {1, 2, 3, 4});
  ASSERT_EQ(s->rgba.size(), 8u * 8 * 4);
  EXPECT_EQ(s->name, "test");
  EXPECT_EQ(s->border, Vec4(1, 2, 3, 4));
  // Pixel (5, 3). Red stays 255 at half alpha; multiplied by alpha it would be 128. The 0.5 values
  // become 127.5, rounded up.
  const uint8_t* p = &s->rgba[(3 * 8 + 5) * 4];
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 128);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 128);
}

TEST(Painter, TransparentNeighboursTakeTheEdgeColourSoFilteringAddsNoFringe) {
  Canvas c(16, 16);
  c.Fill(RoundRect({8, 8}, {3, 3}, 0), Color(1, 0, 0, 1));
  const SpritePtr s = c.ToSprite("edge");
  // The square spans 5 to 11, so column 4 is clear yet must carry its red. The far corner has no
  // red, so the colour spreads only near the edge.
  const uint8_t* beside = &s->rgba[(8 * 16 + 4) * 4];  // just left of the square
  EXPECT_EQ(beside[3], 0);
  EXPECT_EQ(beside[0], 255);
  const uint8_t* far = &s->rgba[0];
  EXPECT_EQ(far[3], 0);
  EXPECT_EQ(far[0], 0);
}

TEST(Painter, GradientsRunFromStopToStop) {
  Canvas c(100, 10);
  c.Fill(RoundRect({50, 5}, {50, 5}, 0), Paint::Linear({0, 0}, {100, 0}, Color(1, 0, 0), Color(0, 0, 1)));
  float last = -1;
  for (int x = 0; x < 100; x += 11) {
    const Color p = c.Pixel(x, 5);
    EXPECT_GT(p.b, last);
    EXPECT_NEAR(p.r + p.b, 1.0f, 1e-4);
    last = p.b;
  }
  Canvas r(64, 64);
  r.Fill(Circle({32, 32}, 30), Paint::Radial({32, 32}, 30, Color(1, 1, 1), Color(0, 0, 0)));
  EXPECT_GT(r.Pixel(32, 32).r, 0.95f);
  // This pixel's centre lies about 27.5 from the middle, which leaves 1 - 27.5 / 30, or 0.08.
  EXPECT_LT(r.Pixel(32, 4).r, 0.15f);
  // Fading to a clear stop keeps the colour, not black.
  Canvas f(100, 10);
  // Pixel 75 sits 75.5 percent along, so its alpha is 0.245. Red stays 1 only if the stops are
  // mixed with alpha multiplied in; mixing plain colours would drop it to 0.245 too.
  f.Fill(RoundRect({50, 5}, {50, 5}, 0), Paint::Linear({0, 0}, {100, 0}, Color(1, 1, 1, 1), Color(0, 0, 0, 0)));
  EXPECT_NEAR(f.Pixel(75, 5).r, 1.0f, 1e-4);
  EXPECT_NEAR(f.Pixel(75, 5).a, 0.245f, 0.02f);
}

// The shadow is the layer's coverage moved by the offset and spread out, nothing lost.
TEST(Painter, ShadowIsAnOffsetBlurredCopy) {
  Canvas layer(128, 128);
  layer.Fill(Circle({64, 64}, 20), Color::White());
  Canvas out(128, 128);
  out.Shadow(layer, {0, 10}, 6, Color(0, 0, 0, 1));
  double sum = 0, cy = 0;
  int partial = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float a = out.Pixel(x, y).a;
      sum += a;
      // Weighted by pixel centres, so the quotient below is the mean height: 64 + 10 = 74.
      cy += a * (y + 0.5);
      if (a > 0.02f && a < 0.98f) ++partial;
    }
  EXPECT_NEAR(sum, AlphaSum(layer), AlphaSum(layer) * 0.01);
  EXPECT_NEAR(cy / sum, 74.0, 0.5);
  // The outline is about 126 pixels long, so this asks for a band four pixels wide on average,
  // some 502 in all.
  EXPECT_GT(partial, 2 * 3.14 * 20 * 4);  // a soft band, several pixels wide
}

}  // namespace
}  // namespace bistrova::art
