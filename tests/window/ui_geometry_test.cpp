/*
 * Checks the two steps from an interface image to drawable vertices. ImageQuads cuts a rect into
 * quads that pair local positions, y up, with picture coordinates, v down; UiBatcher then moves
 * quads through a matrix and groups them into runs by texture. The image tests read the quads
 * directly, each from a fresh vector, and the last test feeds one hand-made quad to the batcher.
 */
#include "app/window/ui_geometry.h"

#include <gtest/gtest.h>

namespace bistrova::window {
namespace {

// An opaque white picture. In border, y is the bottom and w the top, in picture pixels.
Sprite MakeSprite(int w, int h, Vec4 border = {}) {
  Sprite s;
  s.width = w;
  s.height = h;
  s.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  s.border = border;
  return s;
}

TEST(ImageQuads, SimpleImageFillsItsRectWithThePictureUpright) {
  std::vector<UiQuad> q;
  // No sprite is given, and the rect must still get its one quad.
  ImageQuads(RectOf({200, 100}, {0, 1}), nullptr, ImageType::Simple, 1, false, q);
  ASSERT_EQ(q.size(), 1u);
  // Pivot at the top left: the rect hangs right and down from the object's position.
  EXPECT_FLOAT_EQ(q[0].x0, 0);
  EXPECT_FLOAT_EQ(q[0].y0, -100);
  EXPECT_FLOAT_EQ(q[0].x1, 200);
  EXPECT_FLOAT_EQ(q[0].y1, 0);
  // The bottom edge samples the picture's last row.
  EXPECT_FLOAT_EQ(q[0].v0, 1);
  EXPECT_FLOAT_EQ(q[0].v1, 0);
}

TEST(ImageQuads, NineSliceKeepsBordersAndStretchesTheMiddle) {
  Sprite s = MakeSprite(40, 40, {10, 5, 10, 15});
  struct Case {
    Vec2 size;
    float left, right, bottom, top;  // border sizes drawn
  };
  // In the small case the borders want 10 + 10 across and 5 + 15 up, 20 each way, but only 10 is
  // there. Everything halves: 5 and 5 across, 2.5 and 7.5 up.
  const Case cases[] = {
      {{300, 200}, 10, 10, 5, 15},   // roomy: borders at their pixel size
      {{10, 10}, 5, 5, 2.5f, 7.5f},  // too small: squeezed in proportion
  };
  for (const Case& c : cases) {
    std::vector<UiQuad> q;
    ImageQuads(RectOf(c.size, {0.5f, 0.5f}), &s, ImageType::Sliced, 1, false, q);
    ASSERT_FALSE(q.empty());
    float minX = 1e9f, maxX = -1e9f, area = 0;
    for (const UiQuad& u : q) {
      minX = std::min(minX, u.x0);
      maxX = std::max(maxX, u.x1);
      area += (u.x1 - u.x0) * (u.y1 - u.y0);
    }
    EXPECT_FLOAT_EQ(area, c.size.x * c.size.y) << "pieces cover the rect exactly";
    // The bottom-left piece: border size on screen, border pixels of the picture.
    const UiQuad& bl = q.front();
    // The checks rely on the order of the pieces: bottom left first, top right last.
    EXPECT_FLOAT_EQ(bl.x1 - bl.x0, c.left);
    EXPECT_FLOAT_EQ(bl.y1 - bl.y0, c.bottom);
    // Squeezing changes only the drawn size: the piece still samples the full border, 10 of 40
    // columns and the lowest 5 of 40 rows, so v runs from 1 to 0.875.
    EXPECT_FLOAT_EQ(bl.u1, 10.0f / 40);
    EXPECT_FLOAT_EQ(bl.v0, 1);
    EXPECT_FLOAT_EQ(bl.v1, 1 - 5.0f / 40);
    const UiQuad& tr = q.back();
    EXPECT_FLOAT_EQ(tr.x1 - tr.x0, c.right);
    EXPECT_FLOAT_EQ(tr.y1 - tr.y0, c.top);
    EXPECT_FLOAT_EQ(tr.v1, 0);
  }
}

TEST(ImageQuads, FilledImageShowsTheLeftPartOfThePicture) {
  Sprite s = MakeSprite(8, 8);
  // Pairs of the amount asked for and the share shown: amounts are held to 0..1, and NaN counts as
  // 0.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.7f, 1}, {-1, 0}, {NAN, 0}};
  for (auto [amount, shown] : cases) {
    std::vector<UiQuad> q;
    ImageQuads(RectOf({100, 10}, {0, 0}), &s, ImageType::Filled, amount, false, q);
    if (shown == 0) {
      // Nothing shown means no quad at all, not one of zero width.
      EXPECT_TRUE(q.empty()) << amount;
      continue;
    }
    ASSERT_EQ(q.size(), 1u);
    // Position and picture are cut by the same share, so 0.25 draws 25 units with u up to 0.25 and
    // the picture is not squashed.
    EXPECT_FLOAT_EQ(q[0].x1, 100 * shown);
    EXPECT_FLOAT_EQ(q[0].u1, shown);
  }
}

TEST(ImageQuads, PreserveAspectCentresThePictureInsideTheRect) {
  Sprite s = MakeSprite(20, 10);
  std::vector<UiQuad> q;
  ImageQuads(RectOf({100, 100}, {0.5f, 0.5f}), &s, ImageType::Simple, 1, true, q);
  ASSERT_EQ(q.size(), 1u);
  // The 20 x 10 picture grows five times to 100 x 50, which leaves 25 free above and below.
  EXPECT_FLOAT_EQ(q[0].x1 - q[0].x0, 100);
  EXPECT_FLOAT_EQ(q[0].y0, -25);
  EXPECT_FLOAT_EQ(q[0].y1, 25);
}

TEST(UiBatcher, RunsBreakOnlyWhereTheTextureChanges) {
  // Equal in size and pixels, so only their identity can part a from b.
  Sprite a = MakeSprite(1, 1), b = MakeSprite(1, 1);
  UiBatcher batcher;
  const UiQuad q{0, 0, 1, 1, 0, 1, 1, 0};
  const Mat4 m = Mat4::TRS({10, 20, 0}, Quat::Identity(), {2, 2, 1});
  batcher.Add(UiTexture::Sprite, &a, m, q, Color::White());
  batcher.Add(UiTexture::Sprite, &a, m, q, Color::White());
  batcher.Add(UiTexture::Sprite, &b, m, q, Color::White());
  batcher.Add(UiTexture::GlyphAtlas, nullptr, m, q, Color::White());
  batcher.Add(UiTexture::Sprite, &a, m, q, Color::White());
  // The runs are a a, b, atlas, a. The last a may not join the first run, as that would change the
  // drawing order.
  ASSERT_EQ(batcher.batches().size(), 4u);
  // Six indices a quad: two quads make 12, and the last run starts after four, at 24.
  EXPECT_EQ(batcher.batches()[0].indexCount, 12u);
  EXPECT_EQ(batcher.batches()[3].firstIndex, 24u);
  // Corners go through the matrix; the bottom-left corner takes the bottom of the picture.
  const UiVertex& v0 = batcher.vertices()[0];
  EXPECT_EQ(v0.position, (Vec3{10, 20, 0}));
  EXPECT_EQ(v0.uv.y, 1);
  // Vertex 2 is the opposite corner: (1, 1) doubled and moved by (10, 20).
  EXPECT_EQ(batcher.vertices()[2].position, (Vec3{12, 22, 0}));
}

}  // namespace
}  // namespace bistrova::window
