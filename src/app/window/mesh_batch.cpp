#include "app/window/mesh_batch.h"

#include "app/window/batch_by_material.h"
#include "app/window/gpu_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace bistrova::window {

// One whose screen box lies between two rows or two columns of pixel centres yields no
// fragment. The margin is wider than the rasteriser's snapping of corners to sub-pixels.
bool CoversPixelCentre(const Vec4 clip[3], float width, float height) {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int i = 0; i < 3; ++i) {
    if (!(clip[i].w > 1e-6f)) return true;
    const float x = (clip[i].x / clip[i].w * 0.5f + 0.5f) * width, y = (clip[i].y / clip[i].w * 0.5f + 0.5f) * height;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  if (!std::isfinite(x0 + x1 + y0 + y1)) return true;
  constexpr float kMargin = 1.0f / 32;
  // The first pixel centre at or after the box's start must not lie past its end.
  return std::ceil(x0 - kMargin - 0.5f) <= x1 + kMargin - 0.5f && std::ceil(y0 - kMargin - 0.5f) <= y1 + kMargin - 0.5f;
}

MeshBatches::~MeshBatches() {
  for (Batch& b : batches_) {
    if (b.vao) gl_.DeleteVertexArrays(1, &b.vao);
    if (b.vbo.id) gl_.DeleteBuffers(1, &b.vbo.id);
    if (b.ibo.id) gl_.DeleteBuffers(1, &b.ibo.id);
  }
}

void MeshBatches::Forget() {
  for (Batch& b : batches_) {
    b.vao = 0;
    b.vbo = b.ibo = {};
  }
}

void MeshBatches::Clear(Vec3 eye, const Mat4& viewProjection, int width, int height) {
  eye_ = eye;
  viewProjection_ = viewProjection;
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  for (Batch& b : batches_) {
    b.vertices.clear();
    b.indices.clear();
  }
}

void MeshBatches::Add(const MeshData& data, const Mat4& model, Color color, float gloss, float emission,
                      const StillDepth* behind) {
  Batch* batch = &BatchByMaterial(batches_, gloss, emission);
  // Faces are chosen in the mesh's own space, before any vertex is moved: an affine map keeps
  // which side of a face the eye is on, so only the vertices of faces turned towards the eye
  // are moved into world space. A mirroring transform turns the winding inside out; the
  // batch is drawn with one winding.
  const Mat4 inv = model.Inverse();
  const Vec3 eye = inv.MultiplyPoint3x4(eye_);
  const bool flip = Determinant3(model) < 0;
  const auto first = static_cast<uint32_t>(batch->vertices.size());
  constexpr uint32_t kUnused = ~0u;
  remap_.assign(data.vertices.size(), kUnused);
  uint32_t used = 0;
  faces_.clear();
  const MeshVertex* v = data.vertices.data();
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
    const Vec3 turn = Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (Dot(turn, eye - v[a].position) < 0) continue;
    if (flip) std::swap(b, c);
    for (uint32_t k : {a, b, c}) {
      if (remap_[k] == kUnused) remap_[k] = used++;
      faces_.push_back(remap_[k]);
    }
  }
  if (used == 0) return;
  // Normals go through the inverse transpose, so non-uniform scale keeps them upright; they
  // are left unnormalised, as the mesh program leaves them: the shader normalises per pixel.
  auto normal = [&](Vec3 n) {
    return Vec3{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
  };
  auto channel = [](float x) { return static_cast<uint32_t>(Clamp01(x) * 255.0f + 0.5f); };
  auto tint = [&](Color c) {
    return channel(c.r * color.r) | channel(c.g * color.g) << 8 | channel(c.b * color.b) << 16 |
           channel(c.a * color.a) << 24;
  };
  batch->vertices.resize(first + used);
  Vertex* out = batch->vertices.data() + first;
  // Most shapes are one colour: the tint is worked out again only when it changes.
  Color lastColor = v[0].color;
  uint32_t lastRgba = tint(lastColor);
  for (size_t k = 0; k < data.vertices.size(); ++k) {
    if (remap_[k] == kUnused) continue;
    const MeshVertex& src = v[k];
    if (!(src.color == lastColor)) lastRgba = tint(lastColor = src.color);
    out[remap_[k]] = {model.MultiplyPoint3x4(src.position), normal(src.normal), lastRgba};
  }
  clip_.resize(used);
  for (uint32_t k = 0; k < used; ++k) clip_[k] = viewProjection_.MultiplyPoint4(out[k].position);
  for (size_t i = 0; i < faces_.size(); i += 3) {
    const Vec4 corners[3] = {clip_[faces_[i]], clip_[faces_[i + 1]], clip_[faces_[i + 2]]};
    if (!CoversPixelCentre(corners, width_, height_)) continue;
    if (behind && behind->HidesTriangle(corners)) continue;
    batch->indices.insert(batch->indices.end(), {first + faces_[i], first + faces_[i + 1], first + faces_[i + 2]});
  }
}

void MeshBatches::Submit(Batch& b) {
  if (!b.vao) {
    gl_.GenVertexArrays(1, &b.vao);
    gl_.GenBuffers(1, &b.vbo.id);
    gl_.GenBuffers(1, &b.ibo.id);
    gl_.BindVertexArray(b.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo.id);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo.id);
    gl::SetVertexLayout(gl_,
                        {{3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)},
                         {3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal)},
                         {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, rgba)}},
                        sizeof(Vertex));
  } else {
    gl_.BindVertexArray(b.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo.id);
  }
  b.vbo.Fill(gl_, GL_ARRAY_BUFFER, b.vertices.data(), b.vertices.size() * sizeof(Vertex));
  b.ibo.Fill(gl_, GL_ELEMENT_ARRAY_BUFFER, b.indices.data(), b.indices.size() * sizeof(uint32_t));
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace bistrova::window
