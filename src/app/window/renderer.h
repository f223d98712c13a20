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
#include "app/window/mesh_drawables.h"
#include "app/window/scene_drawables.h"
#include "app/window/moving_batch.h"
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
  int meshesCulled = 0;      // out of the camera's sight
  int stillMeshes = 0;       // laid from the still layer instead of drawn
  int stillLayerDraws = 0;   // the layer drawn anew this frame
  bool layerCopied = false;  // laid by a copy of memory, not a shader
  int meshesHidden = 0;      // moving meshes wholly behind the still scenery, not sent
  int uiBatches = 0;
  int glyphs = 0;
  int missingGlyphs = 0;  // glyphs of this frame's texts no font could supply
  int textOverflows = 0;  // texts that did not fit their rect even after best fit
  int waiting = 0;        // meshes and pictures left out while the worker makes them
  bool held = false;      // not drawn: some were still being made
  int particles = 0;
  long movingBuilds = 0;  // times the moving meshes' buffers were made, since the start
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
  // One frame into the current framebuffer of width x height pixels. holdWhilePartial: while
  // the worker still makes some of the frame's meshes or pictures, they are only asked for,
  // nothing is drawn and the framebuffer is left as it was; false then.
  bool Render(Engine& engine, int width, int height, bool holdWhilePartial = false);

  // Pictures not painted yet and meshes not built yet are made by worker and drawn from the
  // frame they are ready; without one they are made when first drawn.
  void SetWorker(GpuCache::Worker worker) { cache_.SetWorker(std::move(worker)); }
  // The context was lost and a new one is current: every GPU object is made again.
  bool ContextLost(std::string* error);

  // Right after a frame is shown, before the game steps again: work the driver can do while
  // the next frame is made (a still layer to draw anew). From the first call on, a frame
  // whose layer has to be drawn anew draws every mesh itself and leaves the layer to this,
  // and the layer is laid from the frame after the next.
  void DrawAhead();

  const RenderStats& stats() const { return stats_; }
  text::TextEngine& textEngine() { return *text_; }

 private:
  // One set per interface pass (3D particles, world canvases, screen canvases): a buffer is
  // not refilled while a draw of this frame may still read it.
  struct UiBuffers {
    GLuint vao = 0;
    StreamBuffer vbo, ibo;
  };
  // The programs' uniforms, their locations found once at link time.
  enum Uniform {
    kViewProjection,
    kCameraPos,
    kAmbient,
    kLightDir,
    kLightColor,
    kFillColor,
    kFillDir,
    kTexture,
    kModel,
    kNormalMatrix,
    kColor,
    kGloss,
    kEmission,
    kHasTexture,
    kDepth,
    kProjection,
    kAlphaTexture,
    kParts,
    kUniformCount
  };
  struct Program {
    GLuint id = 0;
    GLint at[kUniformCount] = {};
    GLint operator[](Uniform u) const { return at[u]; }
  };

  bool Link(Program& p, const char* vs, const char* fs, std::string* error);
  GLuint Compile(GLenum type, const char* source, std::string* error);
  void SyncAtlas();

  void ClearWindow(Color background);
  // Depth tested and written, back faces culled, no blending: the opaque meshes' state (the
  // warm-up's too, so the driver's code it makes is the code the frames use).
  void OpaqueMeshState();
  // Also clears the window, once its offscreen work is done.
  // layerOnly: only the still layer the last frame left owed (see DrawAhead).
  void DrawMeshes(const DrawList& list, const Mat4& viewProjection, Vec3 cameraPos, Vec3 cameraForward,
                  float pixelsPerUnit, int width, int height, Color background, bool layerOnly = false);
  void BuildParticles3D(const DrawList& list, const Camera& camera);
  void BuildCanvas(const CanvasItem& canvas, bool world, const Camera* camera, int height, UiBatcher& out);
  void DrawUi(const UiBatcher& batcher, UiBuffers& buffers, const Mat4& projection, bool depthTest);

  gl::Api gl_;
  bool es_;
  std::unique_ptr<text::TextEngine> text_;
  Program meshProgram_, batchProgram_, movingProgram_, uiProgram_, layerProgram_;
  GLuint whiteTexture_ = 0, dotTexture_ = 0, atlasTexture_ = 0;
  int atlasSize_ = 0;
  uint64_t atlasVersion_ = 0;
  UiBuffers ui_[3];
  GLuint layerVao_ = 0;  // no attributes: the layer's triangle comes from gl_VertexID
  GpuCache cache_;
  MeshBatches batches_;   // the still layer's
  MovingBatches moving_;  // what is drawn every frame
  StillLayer still_;
  StillDepth stillDepth_;
  std::vector<const MeshItem*> opaqueItems_;
  long frame_ = 0;
  bool drawAhead_ = false;
  long drawnAheadAt_ = -1;  // the frame after which DrawAhead last drew the layer
  struct Owed {             // the still layer, left by the last frame for DrawAhead
    bool due = false;
    Mat4 vp;
    Vec3 cameraPos, cameraForward;
    float pixelsPerUnit = 0;
    int width = 0, height = 0;
    Color background;
  } owed_;

  MeshDrawables drawables_;  // the scene's meshes, kept by change notices
  SceneDrawables kept_;      // its canvases, particles and light, likewise
  DrawList list_;
  UiBatcher particles3d_, worldUi_, screenUi_;
  std::vector<std::pair<float, const MeshItem*>> opaque_, transparent_;  // with depth
  std::vector<UiQuad> quadScratch_;
  std::vector<Particle> particleScratch_;
  RenderStats stats_;
  bool loggedNoCamera_ = false, loggedMissing_ = false;

 public:
  // Draws each program once in each state the game scene's first frames use, out of sight:
  // a software driver makes its code for a state on first use, which would otherwise fall in
  // the game scene's first frame (the loading screen draws no mesh). Makes the still layer's
  // textures for a width x height window on the way, one a call. Call before Render(); it
  // stops once budgetMs is spent (after one step at least) and goes on at the next call.
  // True once all is done.
  bool WarmUp(double budgetMs, int width, int height);

 private:
  struct WarmUpKit {
    int next = 0;  // step to take next; -1 when all were
    GLuint vao = 0, vbo = 0;
    GLuint textures[4] = {};  // white, and pictures whose sides are not both powers of two
    std::unique_ptr<MeshBatches> batches;
    std::unique_ptr<MovingBatches> moving;
  } warm_;
  void ReleaseWarmUpKit();
};

}  // namespace bistrova::window
