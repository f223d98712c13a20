/*
 * Cuts a picture's rect into quads that carry texture coordinates, and gathers coloured quads into
 * one vertex and index list split into batches. Cutting keeps no state and appends to the caller's
 * list. The batcher holds the current clip, which each added quad takes on, so the clip must be
 * set before the quads it cuts. Batches keep the order of adding.
 */
#include "app/window/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace bistrova::window {
namespace {

// Drops empty and inverted quads, and those with a NaN size, since the comparisons then fail.
void Push(std::vector<UiQuad>& out, UiQuad q) {
  if (q.x1 - q.x0 > 1e-6f && q.y1 - q.y0 > 1e-6f) out.push_back(q);
}

// Shrinks one side about the centre: a square sprite in a 200x100 rect gets the middle 100x100. A
// sprite or rect without size leaves the rect as it is.
LocalRect FitAspect(LocalRect r, const Sprite& s) {
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  if (s.width <= 0 || s.height <= 0 || w <= 0 || h <= 0) return r;
  const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
  if (w / h > aspect) {
    const float nw = h * aspect, cx = (r.x0 + r.x1) * 0.5f;
    return {cx - nw * 0.5f, r.y0, cx + nw * 0.5f, r.y1};
  }
  const float nh = w / aspect, cy = (r.y0 + r.y1) * 0.5f;
  return {r.x0, cy - nh * 0.5f, r.x1, cy + nh * 0.5f};
}

void Sliced(LocalRect r, const Sprite& s, std::vector<UiQuad>& out) {
  // Border in sprite pixels, one pixel per local unit; squeezed when the rect is too small.
  float L = s.border.x, B = s.border.y, R = s.border.z, T = s.border.w;
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  // Borders of 30 and 30 in a width of 40 become 20 and 20; the middle column is then empty and
  // Push drops it.
  if (L + R > w && L + R > 0) {
    const float k = w / (L + R);
    L *= k;
    R *= k;
  }
  if (B + T > h && B + T > 0) {
    const float k = h / (B + T);
    B *= k;
    T *= k;
  }
  const float sw = static_cast<float>(s.width), sh = static_cast<float>(s.height);
  const float xs[4] = {r.x0, r.x0 + L, r.x1 - R, r.x1};
  const float ys[4] = {r.y0, r.y0 + B, r.y1 - T, r.y1};
  // Taken from the unsqueezed border, so a squeezed corner shows its whole picture, only smaller.
  const float us[4] = {0, s.border.x / sw, 1 - s.border.z / sw, 1};
  const float vs[4] = {1, 1 - s.border.y / sh, s.border.w / sh, 0};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) Push(out, {xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
}

}  // namespace

void ImageQuads(LocalRect rect, const Sprite* sprite, ImageType type, float fillAmount, bool preserveAspect,
                std::vector<UiQuad>& out) {
  const bool hasBorder = sprite && sprite->width > 0 && sprite->height > 0 &&
                         (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0);
  if (type == ImageType::Sliced && hasBorder) return Sliced(rect, *sprite, out);
  // A Sliced image without a border ends up here as one stretched quad, its aspect not kept.
  if (preserveAspect && sprite && type != ImageType::Sliced) rect = FitAspect(rect, *sprite);
  UiQuad q{rect.x0, rect.y0, rect.x1, rect.y1, 0, 1, 1, 0};
  if (type == ImageType::Filled) {
    // NaN counts as empty. At 0.25 the left quarter of the picture is shown, cropped rather than
    // squashed.
    const float f = std::isnan(fillAmount) ? 0.0f : Clamp01(fillAmount);
    q.x1 = rect.x0 + (rect.x1 - rect.x0) * f;
    q.u1 = f;
  }
  Push(out, q);
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void UiBatcher::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clipped_ = false;
}

void UiBatcher::SetClip(bool on, Vec4 clip) {
  clipped_ = on;
  // Zeroed when off, because AddCorners compares clips even between unclipped quads.
  clip_ = on ? clip : Vec4{};
}

void UiBatcher::Add(UiTexture texture, const Sprite* sprite, const Mat4& m, const UiQuad& q, Color color) {
  const Vec3 corners[4] = {m.MultiplyPoint3x4({q.x0, q.y0, 0}), m.MultiplyPoint3x4({q.x1, q.y0, 0}),
                           m.MultiplyPoint3x4({q.x1, q.y1, 0}), m.MultiplyPoint3x4({q.x0, q.y1, 0})};
  AddCorners(texture, sprite, corners, {q.u0, q.v0}, {q.u1, q.v1}, color);
}

void UiBatcher::AddCorners(UiTexture texture, const Sprite* sprite, const Vec3 (&c)[4], Vec2 uvBL, Vec2 uvTR,
                           Color color) {
  // Only the last batch is looked at: textures A, B, A make three batches, as merging the two A
  // runs would change what is drawn on top.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().sprite != sprite ||
      batches_.back().clipped != clipped_ || !(batches_.back().clip == clip_)) {
    batches_.push_back({texture, sprite, static_cast<uint32_t>(indices_.size()), 0, clipped_, clip_});
  }
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({c[0], {uvBL.x, uvBL.y}, color});
  vertices_.push_back({c[1], {uvTR.x, uvBL.y}, color});
  vertices_.push_back({c[2], {uvTR.x, uvTR.y}, color});
  vertices_.push_back({c[3], {uvBL.x, uvTR.y}, color});
  // Indices count from the start of the whole vertex list, not of the batch: the second quad gets
  // 4, 5, 6 and 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().indexCount += 6;
}

}  // namespace bistrova::window
