/*
 * Turns the window's size into pixel sizes for the banner strip and for the area left above it.
 * Sizes scale from the window's short side, so a dp is the same in portrait and landscape.
 * SafeArea takes the strip off the bottom and the larger top inset off the top.
 */
#include "platform/screen_layout.h"

#include <algorithm>

#include "platform/engine.h"

namespace bistrova {

namespace screen_layout {

float PixelsPerDp(int width, int height) {
  const int shortSide = std::max(1, std::min(width, height));
  return static_cast<float>(shortSide) / 360.0f;
}

float BannerHeight(int width, int height) {
  const float dp = PixelsPerDp(width, height);
  const float widthDp = static_cast<float>(width) / dp;
  const float heightDp = std::clamp(widthDp * 50.0f / 320.0f, 50.0f, 90.0f);
  // At 1920 x 1080 a dp is 3 pixels and the banner 90 dp, or 270 pixels, so the cap of 162 wins.
  return std::min(heightDp * dp, 0.15f * static_cast<float>(height));
}

float BannerBorder(int width, int height) { return 4.0f * PixelsPerDp(width, height); }

float BannerStripHeight(int width, int height) { return BannerHeight(width, height) + BannerBorder(width, height); }

float TallTopInset(int width, int height) { return height > 2 * width ? 24.0f * PixelsPerDp(width, height) : 0.0f; }

}  // namespace screen_layout

PixelRect SafeArea::Of(const Engine& engine) {
  const auto w = static_cast<float>(engine.screenWidth());
  const auto h = static_cast<float>(engine.screenHeight());
  const float strip = BannerStrip(engine).height;
  const float top =
      std::max(engine.safeInsetTop(), screen_layout::TallTopInset(engine.screenWidth(), engine.screenHeight()));
  // At least one pixel of height stays, so a scale worked out from it is above zero.
  return {0, strip, w, std::max(1.0f, h - strip - top)};
}

PixelRect SafeArea::BannerStrip(const Engine& engine) {
  if (!engine.bannerStripReserved()) return {0, 0, static_cast<float>(engine.screenWidth()), 0};
  return {0, 0, static_cast<float>(engine.screenWidth()),
          screen_layout::BannerStripHeight(engine.screenWidth(), engine.screenHeight())};
}

PixelRect SafeArea::Get() { return Of(Engine::Current()); }

}  // namespace bistrova
