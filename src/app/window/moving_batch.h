#pragma once
// Opaque meshes that move, gathered into few draws a material: each part's vertices are sent
// to the GPU once, in its own space and marked with its place in the batch, and every frame
// sends only the parts' transforms and tints, which the vertex shader applies. The buffers
// are made anew only when a part comes that the last ones do not hold (a new mesh, a new
// level of detail, a mirroring that turns); a part left out of a frame is not drawn (the
// draws skip it), so its vertices cost nothing. Needs the current GL context.
#include <memory>
#include <utility>
#include <vector>

#include "app/window/gl_api.h"
#include "app/window/mesh_builder.h"
#include "platform/math.h"

namespace bistrova::window {

class MovingBatches {
 public:
  // Parts one draw can place: four vectors each, within the 256 vertex uniform vectors GL ES
  // 3.0 and WebGL2 promise, next to the view's own.
  static constexpr int kPartsPerDraw = 48;
  static constexpr int kVectorsPerPart = 4;  // the transform's three rows, then the tint

  explicit MovingBatches(const gl::Api& api) : gl_(api) {}
  ~MovingBatches();
  MovingBatches(const MovingBatches&) = delete;
  MovingBatches& operator=(const MovingBatches&) = delete;

  // Starts a frame's gathering.
  void Clear();
  // The part id (a stable key, such as its renderer) this frame: data under model, tinted with
  // color, in the batch of its material; shown false keeps its place but draws nothing.
  void Add(const void* id, const std::shared_ptr<const MeshData>& data, const Mat4& model, Color color, float gloss,
           float emission, bool shown = true);
  // Draws each batch through the program bound now, whose uniform uParts is at partsUniform;
  // material sets its gloss and emission first. Returns the number of draws and adds the
  // triangles of the parts shown.
  template <typename SetMaterial>
  int Draw(GLint partsUniform, SetMaterial material, int* triangles) {
    int draws = 0;
    for (Batch& b : batches_) {
      if (b.shownParts == 0) continue;
      material(b.gloss, b.emission);
      draws += Submit(b, partsUniform);
      *triangles += b.shownTriangles;
    }
    return draws;
  }
  // Buffer makings so far (a frame that only moves its parts makes none).
  long builds() const { return builds_; }
  // The context was lost: the old buffer names are forgotten and the parts sent again.
  void Forget();

  // The vertex sent once: in the part's own space, with its place among the draw's parts.
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    uint32_t rgba = 0;  // 8 bits a channel, red first in memory
    float part = 0;
  };

 private:
  struct Part {
    const void* id = nullptr;
    std::shared_ptr<const MeshData> data;
    bool flip = false;  // mirrored: its faces were wound the other way
    uint32_t firstIndex = 0, indexCount = 0;
  };
  struct Seen {  // a part of this frame
    const void* id;
    std::shared_ptr<const MeshData> data;
    bool flip, shown;
    Mat4 model;
    Color color;
  };
  struct Batch {
    float gloss = 0, emission = 0;
    std::vector<Seen> seen;                         // this frame's parts, as added
    std::vector<Part> parts;                        // what the buffers hold, in their order
    std::vector<std::pair<const void*, int>> slot;  // part id -> its place in parts, by id
    std::vector<float> vectors;                     // this frame's uniforms, kVectorsPerPart vec4s a part
    std::vector<char> shown;                        // by place in parts: drawn this frame
    int shownParts = 0, shownTriangles = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
  };
  void Build(Batch& b);
  // The place of the part id in the buffers, or -1.
  static int SlotOf(const Batch& b, const void* id);
  // Fills the frame's uniforms; false when a part is not held by the buffers.
  bool Place(Batch& b);
  int Submit(Batch& b, GLint partsUniform);
  void Release(Batch& b);

  const gl::Api& gl_;
  std::vector<Batch> batches_;
  std::vector<Vertex> vertices_;  // scratch for a build, let go after it
  std::vector<uint32_t> indices_;
  long builds_ = 0;
};

}  // namespace bistrova::window
