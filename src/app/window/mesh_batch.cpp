#include "app/window/mesh_batch.h"

#include "app/window/gpu_cache.h"

#include <cstddef>
#include <utility>

namespace bistrova::window {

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

void MeshBatches::Clear(Vec3 eye) {
  eye_ = eye;
  for (Batch& b : batches_) {
    b.vertices.clear();
    b.indices.clear();
  }
}

void MeshBatches::Add(const MeshData& data, const Mat4& model, Color color, float gloss, float emission) {
  Batch* batch = nullptr;
  for (Batch& b : batches_)
    if (b.gloss == gloss && b.emission == emission) batch = &b;
  if (!batch) {
    batches_.emplace_back();
    batch = &batches_.back();
    batch->gloss = gloss;
    batch->emission = emission;
  }
  // Normals go through the inverse transpose, so non-uniform scale keeps them upright.
  const Mat4 inv = model.Inverse();
  auto normal = [&](Vec3 n) {
    return Vec3{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z}
        .Normalized();
  };
  auto channel = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
  const auto first = static_cast<uint32_t>(batch->vertices.size());
  for (const MeshVertex& v : data.vertices) {
    const uint32_t r = channel(v.color.r * color.r), g = channel(v.color.g * color.g), b = channel(v.color.b * color.b),
                   a = channel(v.color.a * color.a);
    batch->vertices.push_back({model.MultiplyPoint3x4(v.position), normal(v.normal), r | g << 8 | b << 16 | a << 24});
  }
  // Only faces turned towards the eye are kept: the ones the GPU would keep. A mirroring
  // transform turns the winding inside out; the batch is drawn with one winding.
  const bool flip = Determinant3(model) < 0;
  const Vertex* w = batch->vertices.data() + first;
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
    if (flip) std::swap(b, c);
    const Vec3 turn = Cross(w[b].position - w[a].position, w[c].position - w[a].position);
    if (Dot(turn, eye_ - w[a].position) < 0) continue;
    batch->indices.insert(batch->indices.end(), {first + a, first + b, first + c});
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
