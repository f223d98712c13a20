#include "app/window/mesh_batch.h"

#include "app/window/gpu_cache.h"

#include <cstddef>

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

void MeshBatches::Clear() {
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
  const auto first = static_cast<uint32_t>(batch->vertices.size());
  for (const MeshVertex& v : data.vertices) {
    MeshVertex w = v;
    w.position = model.MultiplyPoint3x4(v.position);
    w.normal = normal(v.normal);
    w.color = Color(v.color.r * color.r, v.color.g * color.g, v.color.b * color.b, v.color.a * color.a);
    batch->vertices.push_back(w);
  }
  // A mirroring transform turns the winding inside out; the batch is drawn with one winding.
  const bool flip = Determinant3(model) < 0;
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    const uint32_t a = first + data.indices[i], b = first + data.indices[i + 1], c = first + data.indices[i + 2];
    if (flip)
      batch->indices.insert(batch->indices.end(), {a, c, b});
    else
      batch->indices.insert(batch->indices.end(), {a, b, c});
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
    SetMeshVertexLayout(gl_);
  } else {
    gl_.BindVertexArray(b.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, b.vbo.id);
  }
  b.vbo.Fill(gl_, GL_ARRAY_BUFFER, b.vertices.data(), b.vertices.size() * sizeof(MeshVertex));
  b.ibo.Fill(gl_, GL_ELEMENT_ARRAY_BUFFER, b.indices.data(), b.indices.size() * sizeof(uint32_t));
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace bistrova::window
