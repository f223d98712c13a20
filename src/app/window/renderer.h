#pragma once
// Draws the engine's scene graph with OpenGL 3.3 core (or ES 3.0): lit meshes through the
// main camera, 3D particle bursts, world-space canvases, then screen-space canvases.
// Needs a current GL context for its whole life.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/text/text_engine.h"
#include "app/window/draw_list.h"
#include "app/window/gl_api.h"
#include "app/window/gpu_cache.h"
#include "app/window/mesh_batch.h"
#include "app/window/still_depth.h"
#include "app/window/still_layer.h"
#include "app/window/stream_buffer.h"
#include "app/window/particle_burst.h"
#include "app/window/ui_geometry.h"
#include "platform/engine.h"

namespace bistrova::window {

struct RenderStats {
  int meshesDrawn = 0;  // meshes in sight, drawn on their own or in a batch
  int meshDraws = 0;    // draw calls for them
  int meshTriangles = 0;
  int meshesCulled = 0;     // out of the camera's sight
  int stillMeshes = 0;      // laid from the still layer instead of drawn
  int stillLayerDraws = 0;  // the layer drawn anew this frame
  int meshesHidden = 0;     // moving meshes wholly behind the still scenery, not sent
  int uiBatches = 0;
  int glyphs = 0;
  int missingGlyphs = 0;  // glyphs of this frame's texts no font could supply
  int textOverflows = 0;  // texts that did not fit their rect even after best fit
  int waiting = 0;        // meshes and pictures left out while the worker makes them
  int particles = 0;
  size_t cachedMeshes = 0;
  size_t cachedTextures = 0;
};

class Renderer {
 public:
  // es: the context speaks GL ES 3.0 (shader headers are swapped).
  Renderer(const gl::Api& api, bool es, std::unique_ptr<text::TextEngine> textEngine = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the fixed textures; false (with the reason) on failure.
  bool Init(std::string* error);
  // One frame into the current framebuffer of width x height pixels.
  void Render(Engine& engine, int width, int height);

  // Pictures not painted yet and meshes not built yet are made by worker and drawn from the
  // frame they are ready; without one they are made when first drawn.
  void SetWorker(GpuCache::Worker worker) { cache_.SetWorker(std::move(worker)); }
  // The context was lost and a new one is current: every GPU object is made again.
  bool ContextLost(std::string* error);

  const RenderStats& stats() const { return stats_; }
  text::TextEngine& textEngine() { return *text_; }

 private:
  // One set per interface pass (3D particles, world canvases, screen canvases): a buffer is
  // not refilled while a draw of this frame may still read it.
  struct UiBuffers {
    GLuint vao = 0;
    StreamBuffer vbo, ibo;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint operator[](const char* name);
    const gl::Api* api = nullptr;
  };

  bool Link(Program& p, const char* vs, const char* fs, std::string* error);
  GLuint Compile(GLenum type, const char* source, std::string* error);
  void SyncAtlas();

  void ClearWindow(Color background);
  // Also clears the window, once its offscreen work is done.
  void DrawMeshes(const DrawList& list, const Mat4& viewProjection, Vec3 cameraPos, Vec3 cameraForward,
                  float pixelsPerUnit, int width, int height, Color background);
  void BuildParticles3D(const DrawList& list, const Camera& camera);
  void BuildCanvas(const CanvasItem& canvas, bool world, const Camera* camera, int height, UiBatcher& out);
  void DrawUi(const UiBatcher& batcher, UiBuffers& buffers, const Mat4& projection, bool depthTest);

  gl::Api gl_;
  bool es_;
  std::unique_ptr<text::TextEngine> text_;
  Program meshProgram_, batchProgram_, uiProgram_, layerProgram_;
  GLuint whiteTexture_ = 0, dotTexture_ = 0, atlasTexture_ = 0;
  int atlasSize_ = 0;
  uint64_t atlasVersion_ = 0;
  UiBuffers ui_[3];
  GLuint layerVao_ = 0;  // no attributes: the layer's triangle comes from gl_VertexID
  GpuCache cache_;
  MeshBatches batches_;
  StillLayer still_;
  StillDepth stillDepth_;
  std::vector<const MeshItem*> opaqueItems_;
  long frame_ = 0;

  DrawList list_;
  UiBatcher particles3d_, worldUi_, screenUi_;
  std::vector<std::pair<float, const MeshItem*>> opaque_, transparent_;  // with depth
  std::vector<UiQuad> quadScratch_;
  std::vector<Particle> particleScratch_;
  RenderStats stats_;
  bool loggedNoCamera_ = false, loggedMissing_ = false;

 public:
  // Draws the lit-mesh program once with each kind of picture, out of sight: a software
  // driver makes its code for a state on first use, which would otherwise fall in the game
  // scene's first frame (the loading screen draws no textured mesh to the window). Call
  // before Render(); it stops once budgetMs is spent (after one draw at least) and goes on at
  // the next call. True once all were drawn.
  bool WarmUp(double budgetMs);

 private:
  struct WarmUpKit {
    int next = 0;  // draw to make next; -1 when all were
    GLuint vao = 0, vbo = 0;
    GLuint textures[4] = {};  // white, and pictures whose sides are not both powers of two
  } warm_;
  void ReleaseWarmUpKit();
};

}  // namespace bistrova::window
