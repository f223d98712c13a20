#include "app/window/still_depth.h"

#include <gtest/gtest.h>

#include <vector>

namespace bistrova::window {
namespace {

// A 64 x 64 screen: still scenery at depth 0.5 on the left half, nothing (depth 1) on the
// right. Clip space is world space (w = 1), so depth is z / 2 + 1/2.
StillDepth HalfScreen() {
  constexpr int kSize = 64;
  StillDepth d;
  d.Start(kSize, kSize);
  std::vector<float> rows(static_cast<size_t>(kSize) * StillDepth::kBlock);
  for (int y = 0; y < kSize; y += StillDepth::kBlock) {
    for (int r = 0; r < StillDepth::kBlock; ++r)
      for (int x = 0; x < kSize; ++x) rows[static_cast<size_t>(r) * kSize + x] = x < kSize / 2 ? 0.5f : 1.0f;
    d.AddRows(rows.data(), y, StillDepth::kBlock);
  }
  return d;
}

TEST(StillDepth, HidesOnlyWhatIsBehindTheSceneryEverywhereItCouldShow) {
  StillDepth d = HalfScreen();
  const Mat4 clip;  // identity
  EXPECT_FALSE(d.Hides(clip, {-0.5f, 0, 0.5f}, 0.1f)) << "not all in yet";
  struct Case {
    Vec3 centre;
    float radius;
    bool hidden;
    const char* what;
  };
  const Case cases[] = {
      {{-0.5f, 0, 0.5f}, 0.1f, true, "behind the left half"},
      {{-0.5f, 0, -0.2f}, 0.1f, false, "in front of it"},
      {{-0.5f, 0, 0.05f}, 0.1f, false, "its near side reaches in front"},
      {{-0.05f, 0, 0.5f}, 0.1f, false, "it spills into the empty half"},
      {{0.5f, 0, 0.5f}, 0.1f, false, "behind nothing"},
      {{-1.05f, 0, 0.5f}, 0.1f, true, "partly off screen, hidden where it shows"},
  };
  d.Done();
  for (const Case& c : cases) EXPECT_EQ(d.Hides(clip, c.centre, c.radius), c.hidden) << c.what;

  // A box across both halves, behind the left one: some of its triangles may be hidden; one
  // in front of everything has none hidden.
  EXPECT_EQ(d.Test(clip, {0, 0, 0.5f}, 0.1f), StillDepth::Cover::Partly);
  EXPECT_EQ(d.Test(clip, {-0.5f, 0, -0.5f}, 0.1f), StillDepth::Cover::Shown);
  const Vec4 behindLeft[3] = {{-0.9f, -0.2f, 0.4f, 1}, {-0.6f, -0.2f, 0.4f, 1}, {-0.7f, 0.3f, 0.6f, 1}};
  const Vec4 crossing[3] = {{-0.9f, -0.2f, 0.4f, 1}, {0.2f, -0.2f, 0.4f, 1}, {-0.7f, 0.3f, 0.6f, 1}};
  const Vec4 oneInFront[3] = {{-0.9f, -0.2f, 0.4f, 1}, {-0.6f, -0.2f, -0.4f, 1}, {-0.7f, 0.3f, 0.6f, 1}};
  const Vec4 reachesEye[3] = {{-0.9f, -0.2f, 0.4f, 1}, {-0.6f, -0.2f, 0.4f, 0}, {-0.7f, 0.3f, 0.6f, 1}};
  EXPECT_TRUE(d.HidesTriangle(behindLeft));
  EXPECT_FALSE(d.HidesTriangle(crossing)) << "it reaches the empty half";
  EXPECT_FALSE(d.HidesTriangle(oneInFront)) << "a corner comes in front";
  EXPECT_FALSE(d.HidesTriangle(reachesEye));

  // A perspective whose w is the distance from the eye: a sphere reaching the eye is never hidden.
  Mat4 perspective;
  perspective.at(3, 2) = 1;
  perspective.at(3, 3) = 0;
  EXPECT_FALSE(d.Hides(perspective, {0, 0, 0.05f}, 0.1f));
  d.Clear();
  EXPECT_FALSE(d.Hides(clip, {-0.5f, 0, 0.5f}, 0.1f)) << "the layer was drawn anew";
  EXPECT_FALSE(d.HidesTriangle(behindLeft));
}

}  // namespace
}  // namespace bistrova::window
