/*
 * Checks CoversPixelCentre, which may answer false only when a triangle surely shows nothing.
 * Doubtful cases, such as a centre on an edge or a corner that cannot be projected, must answer
 * true, since a wrong false would lose a visible triangle.
 */
#include "app/window/mesh_batch.h"

#include <gtest/gtest.h>

namespace bistrova::window {
namespace {

// A 100 x 100 viewport, clip space w = 1: pixel x spans ndc (x / 50 - 1).
Vec4 Pixel(float x, float y, float w = 1) { return {(x / 50 - 1) * w, (y / 50 - 1) * w, 0, w}; }

TEST(MeshBatch, OnlyTrianglesBetweenPixelCentresAreKnownToShowNothing) {
  struct Case {
    Vec4 corners[3];
    bool covers;
    const char* what;
  };
  // Centres lie at half pixels. The first triangle spans x from 10.6 to 11.4 and so misses both
  // 10.5 and 11.5; the fifth starts at 10.52, too close to 10.5 to be ruled out.
  const Case cases[] = {
      {{Pixel(10.6f, 10.2f), Pixel(11.4f, 10.2f), Pixel(11, 12)}, false, "between two columns of centres"},
      {{Pixel(10.2f, 10.6f), Pixel(12, 10.6f), Pixel(11, 11.4f)}, false, "between two rows of centres"},
      {{Pixel(10.2f, 10.2f), Pixel(11, 10.2f), Pixel(10.6f, 11)}, true, "around the centre (10.5, 10.5)"},
      {{Pixel(10.5f, 10.1f), Pixel(10.5f, 11), Pixel(10.5f, 10.9f)}, true, "a centre on its edge"},
      {{Pixel(10.52f, 10.1f), Pixel(10.9f, 11), Pixel(10.7f, 10.9f)}, true, "within the snapping margin"},
      {{Pixel(10.6f, 10.2f, 0), Pixel(11.4f, 10.2f), Pixel(11, 12)}, true, "a corner at the eye"},
  };
  for (const Case& c : cases) EXPECT_EQ(CoversPixelCentre(c.corners, 100, 100), c.covers) << c.what;
}

}  // namespace
}  // namespace bistrova::window
