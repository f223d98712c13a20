/*
 * Reduces a depth image to a coarse grid holding the nearest and farthest value of each block,
 * then answers visibility queries by comparing a shape's screen box and depth range with the
 * blocks it touches. ReadSome fills the grid over several calls through Start and AddRows, and
 * Done opens it to queries. Until then, or after a failed read, queries give the answer that keeps
 * the shape drawn.
 */
#include "app/window/still_depth.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace bistrova::window {

void StillDepth::Start(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounds up so that a partial block at the edge gets its own cell: 1080 pixels make (1080 + 15)
  // / 16 = 68 columns, the last only 8 pixels wide.
  columns_ = (width_ + kBlock - 1) / kBlock;
  rows_ = (height_ + kBlock - 1) / kBlock;
  // 0 and 1 are the ends of the depth range, so the first value merged by max or min replaces
  // them.
  farthest_.assign(static_cast<size_t>(columns_) * rows_, 0.0f);
  nearest_.assign(static_cast<size_t>(columns_) * rows_, 1.0f);
  ready_ = false;
}

void StillDepth::AddRows(const float* depth, int y, int rows) {
  for (int r = 0; r < rows; ++r) {
    const int row = (y + r) / kBlock;
    if (row < 0 || row >= rows_) continue;
    float* far = farthest_.data() + static_cast<size_t>(row) * columns_;
    float* near = nearest_.data() + static_cast<size_t>(row) * columns_;
    const float* in = depth + static_cast<size_t>(r) * width_;
    for (int x = 0; x < width_; ++x) {
      far[x / kBlock] = std::max(far[x / kBlock], in[x]);
      near[x / kBlock] = std::min(near[x / kBlock], in[x]);
    }
  }
}

void StillDepth::ReadSome(const gl::Api& gl, int width, int height, int maxPixels, bool upsideDown) {
  if (tried_) return;
  // A size change midway drops the rows gathered so far, since they belong to another grid.
  if (nextRow_ < 0 || width != width_ || height != height_) {
    Start(width, height);
    nextRow_ = 0;
  }
  if (width_ == 0 || height_ == 0) {
    tried_ = true;
    return;
  }
  strip_.resize(static_cast<size_t>(width_) * kBlock);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  int pixels = 0;
  // The budget is checked before each strip, so a call can overshoot by part of one: at width 1080
  // a strip is 17280 pixels, and a limit of 100000 reads six, 103680.
  while (nextRow_ < height_ && pixels < maxPixels) {
    const int rows = std::min(kBlock, height_ - nextRow_);
    if (upsideDown) {
      // nextRow_ counts from the picture's bottom, which is here the framebuffer's last row. With
      // height 100, the first strip reads rows 84 to 99, and the swaps put row 99 first, as
      // AddRows expects.
      gl.ReadPixels(0, height_ - nextRow_ - rows, width_, rows, GL_DEPTH_COMPONENT, GL_FLOAT, strip_.data());
      for (int a = 0, b = rows - 1; a < b; ++a, --b)
        std::swap_ranges(strip_.begin() + static_cast<ptrdiff_t>(a) * width_,
                         strip_.begin() + static_cast<ptrdiff_t>(a + 1) * width_,
                         strip_.begin() + static_cast<ptrdiff_t>(b) * width_);
    } else {
      gl.ReadPixels(0, nextRow_, width_, rows, GL_DEPTH_COMPONENT, GL_FLOAT, strip_.data());
    }
    AddRows(strip_.data(), nextRow_, rows);
    nextRow_ += rows;
    pixels += rows * width_;
  }
  if (gl.GetError() != GL_NO_ERROR) {
    tried_ = true;
    static bool logged = false;
    if (!logged) Log::Warning("renderer: the still layer's depth cannot be read back; what moves behind it is drawn");
    logged = true;
    return;
  }
  if (nextRow_ >= height_) Done();
}

StillDepth::Cover StillDepth::Test(const Mat4& vp, Vec3 centre, float radius) const {
  // Written as a negation so that a NaN radius is turned away too.
  if (!ready_ || !(radius >= 0) || !std::isfinite(radius)) return Cover::Shown;
  // The corners of the cube around the sphere: their screen box holds the sphere's, and
  // their depths span the sphere's.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, nearest = INFINITY, farthest = -INFINITY;
  for (int i = 0; i < 8; ++i) {
    const Vec3 p{centre.x + (i & 1 ? radius : -radius), centre.y + (i & 2 ? radius : -radius),
                 centre.z + (i & 4 ? radius : -radius)};
    const Vec4 c = vp.MultiplyPoint4(p);
    if (!(c.w > 1e-6f)) return Cover::Shown;  // reaches the eye: no box on screen
    x0 = std::min(x0, c.x / c.w);
    x1 = std::max(x1, c.x / c.w);
    y0 = std::min(y0, c.y / c.w);
    y1 = std::max(y1, c.y / c.w);
    nearest = std::min(nearest, c.z / c.w);
    farthest = std::max(farthest, c.z / c.w);
  }
  return TestBox(x0, y0, x1, y1, nearest * 0.5f + 0.5f, farthest * 0.5f + 0.5f);
}

bool StillDepth::HidesTriangle(const Vec4 clip[3]) const {
  if (!ready_) return false;
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, nearest = INFINITY;
  for (int i = 0; i < 3; ++i) {
    const Vec4& c = clip[i];
    if (!(c.w > 1e-6f)) return false;
    x0 = std::min(x0, c.x / c.w);
    x1 = std::max(x1, c.x / c.w);
    y0 = std::min(y0, c.y / c.w);
    y1 = std::max(y1, c.y / c.w);
    nearest = std::min(nearest, c.z / c.w);
  }
  // With 1 as the farthest depth no block can count as shown, which is harmless because only
  // Hidden matters here.
  return TestBox(x0, y0, x1, y1, nearest * 0.5f + 0.5f, 1.0f) == Cover::Hidden;
}

StillDepth::Cover StillDepth::TestBox(float x0, float y0, float x1, float y1, float nearest, float farthest) const {
  if (!std::isfinite(x0 + x1 + y0 + y1 + nearest + farthest)) return Cover::Shown;
  auto block = [](float ndc, int pixels, int blocks) {
    const float px = (ndc * 0.5f + 0.5f) * static_cast<float>(pixels);
    // Parts of the box beyond the screen fall to the edge blocks, keeping the indices within the
    // grid.
    return std::clamp(static_cast<int>(std::floor(px / kBlock)), 0, blocks - 1);
  };
  const int bx0 = block(x0, width_, columns_), bx1 = block(x1, width_, columns_);
  const int by0 = block(y0, height_, rows_), by1 = block(y1, height_, rows_);
  // Depth values read back are exact; the margin covers the CPU's and the GPU's roundings.
  constexpr float kMargin = 1e-5f;
  bool hidden = true, shown = true;
  for (int by = by0; by <= by1; ++by)
    for (int bx = bx0; bx <= bx1; ++bx) {
      const size_t i = static_cast<size_t>(by) * columns_ + bx;
      // One block that disagrees settles each flag. For a block spanning 0.6 to 0.8, a box at 0.85
      // to 0.9 is hidden, one at 0.3 to 0.5 is shown, and one at 0.7 to 0.75 is neither, hence
      // Partly.
      hidden = hidden && farthest_[i] + kMargin < nearest;
      shown = shown && nearest_[i] > farthest + kMargin;
    }
  return hidden ? Cover::Hidden : shown ? Cover::Shown : Cover::Partly;
}

}  // namespace bistrova::window
