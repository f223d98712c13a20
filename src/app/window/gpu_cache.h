#pragma once
// The GPU copies of what the scene draws: one vertex array per mesh shape (or content mesh)
// and one texture per sprite, made on first use and dropped when unused for a while or when
// their source is gone. Needs the current GL context for its whole life.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/window/gl_api.h"
#include "app/window/mesh_builder.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace bistrova::window {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;  // 0 until it is first drawn on its own (batches use data)
  GLsizei indexCount = 0;
  Vec3 centre;  // bounding sphere in the mesh's local space
  float radius = 0;
  long lastUsed = 0;
  std::weak_ptr<const Mesh> custom;      // Custom meshes: dropped when the mesh is gone
  std::shared_ptr<const MeshData> data;  // the vertices, for batches made on the CPU
};

class GpuCache {
 public:
  explicit GpuCache(const gl::Api& api) : gl_(api) {}
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // What a sprite without pixels of its own is drawn with.
  void SetFallbackTexture(GLuint texture) { fallback_ = texture; }

  // The renderer's mesh with that many segments (round shapes), built and uploaded on first
  // use; null when there is nothing to draw (or it is still being built).
  GpuMesh* MeshFor(const MeshRenderer& r, int segments, long frame);
  // Gives the mesh its GPU buffers, for a draw of its own (a no-op once it has them).
  void Upload(GpuMesh& m);
  // Runs jobs off the drawing thread: with one, pictures are painted and meshes built there,
  // and drawn from the frame they are ready; without one they are made when first drawn.
  using Worker = std::function<void(std::function<void()>)>;
  void SetWorker(Worker worker) { worker_ = std::move(worker); }
  // The sprite's texture, uploaded on first use (its pixels are let go after); the fallback
  // for null or broken sprites; 0 while the worker is still painting it.
  GLuint TextureFor(const SpritePtr& sprite);
  // Starts a frame's upload budget: with a worker, uploads stop for the frame once they have
  // taken kUploadBudgetMs (at least one goes up), and the rest wait for the next frames.
  void BeginFrame();
  static constexpr double kUploadBudgetMs = 4.0;
  // How many meshes and pictures were asked for since the last call but are still being made.
  int TakeWaiting() { return std::exchange(waiting_, 0); }
  int waiting() const { return waiting_; }
  // A texture already uploaded this frame (the fallback otherwise).
  GLuint TextureById(const Sprite* sprite) const;
  // Drops meshes unused for a while and textures whose sprite is gone.
  void Evict(long frame);
  // Deletes every GPU object: all are made again on next use.
  void Clear();
  // Drops every GPU object without deleting it: a lost context's names are not ours to
  // delete (WebGL rejects it); all are made again on next use.
  void Forget();

  size_t meshCount() const { return meshes_.size(); }
  // Moves on with every upload (which leaves other objects bound).
  uint64_t uploads() const { return uploads_; }
  size_t textureCount() const { return textures_.size(); }

 private:
  using MeshKey = std::tuple<int, float, float, float, float, int, const Mesh*>;
  struct GpuTexture {
    GLuint id = 0;
    std::weak_ptr<const Sprite> sprite;
  };
  struct PendingMesh {
    std::atomic<bool> done{false};
    MeshData data;
    int dropped = 0;
    std::shared_ptr<const Mesh> custom;
  };
  bool OverBudget() const { return worker_ && uploadsThisFrame_ > 0 && uploadMs_ > kUploadBudgetMs; }
  // Times one upload against the frame's budget.
  struct UploadTimer {
    GpuCache& cache;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ~UploadTimer() {
      ++cache.uploadsThisFrame_;
      cache.uploadMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  };
  void Delete(GpuMesh& m);

  const gl::Api& gl_;
  GLuint fallback_ = 0;
  Worker worker_;
  std::map<MeshKey, std::shared_ptr<PendingMesh>> pending_;
  std::unordered_set<uint64_t> painting_;  // sprite ids handed to the worker
  int waiting_ = 0;
  double uploadMs_ = 0;  // spent uploading this frame
  int uploadsThisFrame_ = 0;
  uint64_t uploads_ = 0;
  std::map<MeshKey, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  bool loggedBadMesh_ = false, loggedBadSprite_ = false;
};

// The vertex attributes of MeshVertex, for the vertex array and buffer bound now.
void SetMeshVertexLayout(const gl::Api& gl);
// Determinant of a transform's 3x3 part: negative when it mirrors (and turns windings over).
float Determinant3(const Mat4& m);

// A 2D RGBA texture with linear filtering and clamped edges.
GLuint MakeTexture(const gl::Api& gl, int w, int h, const uint8_t* rgba);

}  // namespace bistrova::window
