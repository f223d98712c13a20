/*
 * Draws the application icon at three sizes and reads the alpha of single pixels to check for a
 * square picture with clear corners and a solid body.
 */
#include "content/art/app_icon.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace bistrova {
namespace {

uint8_t Alpha(const Sprite& s, int x, int y) { return s.Pixels()[(static_cast<size_t>(y) * s.width + x) * 4 + 3]; }

// The desktop shows it from 32 pixels (menus) to 256 (the installed PNG); the window wears 64.
class AppIconSize : public ::testing::TestWithParam<int> {};

TEST_P(AppIconSize, IsARoundedTileOfTheAskedSize) {
  const int n = GetParam();
  SpritePtr icon = content::AppIcon(n);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->width, n);
  ASSERT_EQ(icon->height, n);
  ASSERT_EQ(icon->Pixels().size(), static_cast<size_t>(n) * n * 4);
  EXPECT_EQ(Alpha(*icon, 0, 0), 0) << "the corners stay clear round the tile";
  EXPECT_EQ(Alpha(*icon, n - 1, 0), 0);
  EXPECT_EQ(Alpha(*icon, n / 2, n / 2), 255) << "the middle is solid";
  // The probe is a fraction of the size, (16, 4) at 32 pixels and (128, 32) at 256, so it meets
  // the same spot of the tile each time.
  EXPECT_EQ(Alpha(*icon, n / 2, n / 8), 255) << "the tile reaches near the edges";
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIconSize, ::testing::Values(32, 64, 256));

}  // namespace
}  // namespace bistrova
