#include "app/window/mesh_detail.h"

#include <gtest/gtest.h>

#include "app/window/mesh_builder.h"

namespace bistrova::window {
namespace {

// Largest gap between a circle of r pixels and its n-sided outline.
float Stray(float r, int n) { return r * (1 - std::cos(kPi / static_cast<float>(n))); }

TEST(MeshDetail, OutlineStaysWithinHalfAPixelAndNeverPassesWhatContentAsked) {
  struct Case {
    MeshShape shape;
    Vec3 size;
    float corner;
    int asked;
    float unitPixels;
  };
  const Case cases[] = {
      {MeshShape::Sphere, {1, 1, 1}, 0, 24, 4},          {MeshShape::Sphere, {1, 1, 1}, 0, 24, 60},
      {MeshShape::Sphere, {1, 1, 1}, 0, 24, 2000},       {MeshShape::Sphere, {1, 1, 1}, 0, 64, 400},
      {MeshShape::Capsule, {0.2f, 2, 0.2f}, 0, 24, 200}, {MeshShape::Cylinder, {3, 0.1f, 3}, 0, 32, 50},
      {MeshShape::Torus, {1, 0.2f, 1}, 0, 24, 30},       {MeshShape::RoundedBox, {1, 1, 1}, 0.2f, 24, 100},
  };
  for (const Case& c : cases) {
    const int n = SegmentsOnScreen(c.shape, c.size, c.corner, c.asked, c.unitPixels);
    EXPECT_LE(n, ClampSegments(c.asked));
    EXPECT_GE(n, kMinRoundSegments);
    if (n < c.asked && c.shape != MeshShape::RoundedBox) {
      const float r = 0.5f * std::max(c.size.x, c.size.z) * c.unitPixels;
      EXPECT_LE(Stray(r, n), 0.5f) << static_cast<int>(c.shape) << " at " << c.unitPixels;
    }
  }
  // A rounded box's corner: a quarter circle of segments / 8 steps.
  const int box = SegmentsOnScreen(MeshShape::RoundedBox, {1, 1, 1}, 0.2f, 64, 400);
  EXPECT_LE(Stray(0.2f * 400, 4 * (box / 8)), 0.5f);
}

TEST(MeshDetail, SmallerOnScreenNeverGetsMoreSegments) {
  int last = 1000;
  for (float px = 4000; px > 0.5f; px *= 0.8f) {
    const int n = SegmentsOnScreen(MeshShape::Sphere, {1, 1, 1}, 0, 48, px);
    EXPECT_LE(n, last) << px;
    last = n;
  }
  EXPECT_EQ(last, kMinRoundSegments);
  // Large on screen: all it asked for.
  EXPECT_EQ(SegmentsOnScreen(MeshShape::Sphere, {1, 1, 1}, 0, 48, 2 * kFullDetailPixels), 48);
  // No size on screen known (behind the eye, or a broken matrix): all of it.
  EXPECT_EQ(SegmentsOnScreen(MeshShape::Sphere, {1, 1, 1}, 0, 48, 0), 48);
}

TEST(MeshDetail, AShapeSwayingAboutAStepKeepsItsSegments) {
  const Vec3 unit{1, 1, 1};
  // The size at which a sphere asking for 48 goes from 12 segments to 16.
  float step = 4;
  while (SegmentsOnScreen(MeshShape::Sphere, unit, 0, 48, step) < 16) step *= 1.01f;
  int kept = 0;
  for (int frame = 0; frame < 40; ++frame) {
    const float sway = frame % 2 ? 1.05f : 0.95f;
    kept = SegmentsKept(kept, MeshShape::Sphere, unit, 0, 48, step * sway);
    EXPECT_EQ(kept, 12) << "frame " << frame << ": the first pick is kept";
  }
  // Grown or shrunk past the band, it is picked anew; the content's own limit always holds.
  EXPECT_EQ(SegmentsKept(12, MeshShape::Sphere, unit, 0, 48, step * 1.3f),
            SegmentsOnScreen(MeshShape::Sphere, unit, 0, 48, step * 1.3f));
  EXPECT_EQ(SegmentsKept(16, MeshShape::Sphere, unit, 0, 48, step * 0.6f),
            SegmentsOnScreen(MeshShape::Sphere, unit, 0, 48, step * 0.6f));
  EXPECT_EQ(SegmentsKept(32, MeshShape::Sphere, unit, 0, 24, 4000), 24);
}

}  // namespace
}  // namespace bistrova::window
