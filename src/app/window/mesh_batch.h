#pragma once
// Opaque meshes that share a material, gathered into one draw: their vertices are moved into
// world space on the CPU every frame, which costs far less than a draw call (and its state
// changes) for each of the scene's many small parts. Triangles facing away from the eye, or
// falling between pixel centres (no pixel would show them), are left out here, and the vertices carry only what an
// untextured lit mesh needs: a software rasteriser pays for every triangle and every interpolated value it is handed.
// Needs the current GL context.
#include <vector>

#include "app/window/gl_api.h"
#include "app/window/mesh_builder.h"
#include "app/window/still_depth.h"
#include "app/window/stream_buffer.h"
#include "platform/math.h"

namespace bistrova::window {

// Whether a triangle, its corners in clip space, can cover the centre of any pixel of a
// width x height viewport (true when that is not certain).
bool CoversPixelCentre(const Vec4 clip[3], float width, float height);

class MeshBatches {
 public:
  explicit MeshBatches(const gl::Api& api) : gl_(api) {}
  ~MeshBatches();
  MeshBatches(const MeshBatches&) = delete;
  MeshBatches& operator=(const MeshBatches&) = delete;

  // Position, normal and tint of a vertex already in world space.
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    uint32_t rgba = 0;  // 8 bits a channel, red first in memory
  };
  // Starts a frame's gathering seen from eye through viewProjection onto width x height
  // pixels (the GPU buffers are kept for reuse).
  void Clear(Vec3 eye, const Mat4& viewProjection, int width, int height);
  // One mesh under model, tinted with color, in the batch of its material. With behind, its
  // triangles hidden behind that still depth are left out.
  void Add(const MeshData& data, const Mat4& model, Color color, float gloss, float emission,
           const StillDepth* behind = nullptr);
  // Draws each batch; material sets the mesh program's gloss and emission first. Returns the
  // number of draws and adds the triangles drawn.
  template <typename SetMaterial>
  int Draw(SetMaterial material, int* triangles) {
    int draws = 0;
    for (Batch& b : batches_) {
      if (b.indices.empty()) continue;
      material(b.gloss, b.emission);
      Submit(b);
      ++draws;
      *triangles += static_cast<int>(b.indices.size() / 3);
    }
    return draws;
  }
  // The context was lost: the old buffer names are forgotten.
  void Forget();

 private:
  struct Batch {
    float gloss = 0, emission = 0;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    GLuint vao = 0;
    StreamBuffer vbo, ibo;
  };
  void Submit(Batch& b);

  const gl::Api& gl_;
  std::vector<Batch> batches_;
  std::vector<uint32_t> remap_;  // a mesh's vertex -> its place in the batch, while it is added
  std::vector<uint32_t> faces_;  // its faces turned towards the eye, in batch indices
  std::vector<Vec4> clip_;       // its vertices in clip space
  Vec3 eye_;
  Mat4 viewProjection_;
  float width_ = 0, height_ = 0;
};

}  // namespace bistrova::window
