#pragma once
// Interface geometry without GL: image quads (simple, nine-slice, filled) in an element's
// local rect, and a batcher that turns textured, coloured quads into vertex runs that share
// a texture.
#include <cstdint>
#include <vector>

#include "app/window/draw_list.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/ui/graphic.h"

namespace bistrova::window {

// Local units, y up; (u0, v0) belongs to the corner (x0, y0), (u1, v1) to (x1, y1).
// v = 0 is the picture's top row.
struct UiQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

void ImageQuads(LocalRect rect, const Sprite* sprite, ImageType type, float fillAmount, bool preserveAspect,
                std::vector<UiQuad>& out);

struct UiVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

enum class UiTexture : uint8_t { White, Sprite, GlyphAtlas, Dot };

struct UiBatch {
  UiTexture texture = UiTexture::White;
  const Sprite* sprite = nullptr;  // UiTexture::Sprite
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;
  Vec4 clip;  // x0, y0, x1, y1 in the batcher's space
};

class UiBatcher {
 public:
  void Clear();
  // Quads added from now on are cut to clip (off: not cut).
  void SetClip(bool on, Vec4 clip = {});
  // A quad whose corners are the local rect (x0, y0)-(x1, y1) put through matrix.
  void Add(UiTexture texture, const Sprite* sprite, const Mat4& matrix, const UiQuad& q, Color color);
  // A quad given by its four corners, counter-clockwise from the bottom left.
  void AddCorners(UiTexture texture, const Sprite* sprite, const Vec3 (&corners)[4], Vec2 uv0, Vec2 uv1, Color color);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
  bool clipped_ = false;
  Vec4 clip_;
};

Color Multiply(Color a, Color b);

}  // namespace bistrova::window
