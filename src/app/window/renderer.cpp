#include "app/window/renderer.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstddef>
#include <iterator>

#include "app/window/frustum.h"
#include "app/window/mesh_detail.h"
#include "app/window/shaders.h"
#include "app/window/text_quads.h"
#include "platform/application.h"
#include "platform/comfort.h"
#include "platform/localization.h"
#include "platform/log.h"

namespace bistrova::window {
namespace {

Mat4 Ortho(float width, float height) {
  // Pixels with the origin at the bottom left; a wide z range for stacked elements.
  Mat4 m;
  m.at(0, 0) = 2.0f / width;
  m.at(1, 1) = 2.0f / height;
  m.at(2, 2) = -1.0f / 10000.0f;
  m.at(0, 3) = -1;
  m.at(1, 3) = -1;
  return m;
}

// Inverse transpose of the upper 3x3, column-major, for normals under non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  const Mat4 inv = model.Inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

float AxisLength(const Mat4& m, int col) {
  return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) + m.at(2, col) * m.at(2, col));
}

float LargestScale(const Mat4& m) { return std::max({AxisLength(m, 0), AxisLength(m, 1), AxisLength(m, 2)}); }

float DepthOf(const MeshItem& item, Vec3 cameraPos, Vec3 cameraForward) {
  const Vec3 pos{item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
  return Dot(pos - cameraPos, cameraForward);
}

// Size on screen picks the detail of round shapes; a mesh at or behind the eye keeps all of
// it. A mesh of the kept list keeps the detail it was last drawn with while it is about as large.
int SegmentsFor(const MeshItem& item, float depth, float pixelsPerUnit) {
  const MeshRenderer& r = *item.renderer;
  if (!(depth > 1e-3f)) return r.segments;
  const float unitPixels = LargestScale(item.model) * pixelsPerUnit / depth;
  if (!item.detail) return SegmentsOnScreen(r.shape, r.size, r.cornerRadius, r.segments, unitPixels);
  return *item.detail = SegmentsKept(*item.detail, r.shape, r.size, r.cornerRadius, r.segments, unitPixels);
}

}  // namespace

namespace {
// In the order of Renderer::Uniform.
constexpr const char* kUniformNames[] = {
    "uViewProjection", "uCameraPos",  "uAmbient", "uLightDir",     "uLightColor",   "uFillColor",
    "uFillDir",        "uTexture",    "uModel",   "uNormalMatrix", "uColor",        "uGloss",
    "uEmission",       "uHasTexture", "uDepth",   "uProjection",   "uAlphaTexture", "uParts"};
}  // namespace

Renderer::Renderer(const gl::Api& api, bool es, std::unique_ptr<text::TextEngine> textEngine)
    : gl_(api), es_(es), text_(std::move(textEngine)), cache_(gl_), batches_(gl_), moving_(gl_), still_(gl_, !es) {
  if (!text_) {
    text::TextEngineOptions options;
    if (DeviceReadsTraditionalChinese(Application::localeOverride()))
      options.families = text::FontFamilies::Traditional();
    text_ = std::make_unique<text::TextEngine>(options);
  }
}

Renderer::~Renderer() {
  ReleaseWarmUpKit();
  const GLuint fixed[] = {whiteTexture_, dotTexture_, atlasTexture_};
  for (GLuint t : fixed)
    if (t) gl_.DeleteTextures(1, &t);
  if (layerVao_) gl_.DeleteVertexArrays(1, &layerVao_);
  for (UiBuffers& u : ui_) {
    if (u.vao) gl_.DeleteVertexArrays(1, &u.vao);
    if (u.vbo.id) gl_.DeleteBuffers(1, &u.vbo.id);
    if (u.ibo.id) gl_.DeleteBuffers(1, &u.ibo.id);
  }
  if (meshProgram_.id) gl_.DeleteProgram(meshProgram_.id);
  if (batchProgram_.id) gl_.DeleteProgram(batchProgram_.id);
  if (movingProgram_.id) gl_.DeleteProgram(movingProgram_.id);
  if (uiProgram_.id) gl_.DeleteProgram(uiProgram_.id);
  if (layerProgram_.id) gl_.DeleteProgram(layerProgram_.id);
}

GLuint Renderer::Compile(GLenum type, const char* source, std::string* error) {
  const std::string text = ForDialect(source, es_);
  const char* src = text.c_str();
  GLuint s = gl_.CreateShader(type);
  gl_.ShaderSource(s, 1, &src, nullptr);
  gl_.CompileShader(s);
  GLint ok = 0;
  gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl_.GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    gl_.DeleteShader(s);
    return 0;
  }
  return s;
}

bool Renderer::Link(Program& p, const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    gl_.DeleteShader(v);
    return false;
  }
  p.id = gl_.CreateProgram();
  gl_.AttachShader(p.id, v);
  gl_.AttachShader(p.id, f);
  gl_.LinkProgram(p.id);
  gl_.DeleteShader(v);
  gl_.DeleteShader(f);
  GLint ok = 0;
  gl_.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl_.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    return false;
  }
  // Looked up once: a program without a uniform gets -1, which GL ignores.
  static_assert(std::size(kUniformNames) == kUniformCount);
  for (int u = 0; u < kUniformCount; ++u) p.at[u] = gl_.GetUniformLocation(p.id, kUniformNames[u]);
  return true;
}

bool Renderer::ContextLost(std::string* error) {
  // The old names died with their context: forget them, do not delete them.
  cache_.Forget();
  batches_.Forget();
  moving_.Forget();
  still_.Forget();
  stillDepth_.Clear();
  meshProgram_ = {};
  batchProgram_ = {};
  movingProgram_ = {};
  uiProgram_ = {};
  layerProgram_ = {};
  whiteTexture_ = dotTexture_ = atlasTexture_ = 0;
  for (UiBuffers& u : ui_) u = {};
  layerVao_ = 0;
  if (warm_.batches) warm_.batches->Forget();
  if (warm_.moving) warm_.moving->Forget();
  warm_ = {};  // the driver's code went with the context: made again
  owed_ = {};
  return Init(error);
}

bool Renderer::Init(std::string* error) {
  if (!Link(meshProgram_, kMeshVertexShader, kMeshFragmentShader.c_str(), error)) return false;
  if (!Link(batchProgram_, kBatchVertexShader, kBatchFragmentShader.c_str(), error)) return false;
  if (!Link(movingProgram_, kMovingVertexShader.c_str(), kBatchFragmentShader.c_str(), error)) return false;
  if (!Link(uiProgram_, kUiVertexShader, kUiFragmentShader, error)) return false;
  if (!Link(layerProgram_, kLayerVertexShader, kLayerFragmentShader, error)) return false;
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = MakeTexture(gl_, 1, 1, white);
  cache_.SetFallbackTexture(whiteTexture_);
  // Soft round dot for particles.
  constexpr int kDot = 32;
  std::vector<uint8_t> dot(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
      float a = Clamp01((1.0f - std::sqrt(dx * dx + dy * dy)) * 4.0f);
      uint8_t* p = &dot[(y * kDot + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  dotTexture_ = MakeTexture(gl_, kDot, kDot, dot.data());

  const text::GlyphAtlas& atlas = text_->Atlas();
  atlasSize_ = atlas.Width();
  gl_.GenTextures(1, &atlasTexture_);
  gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels());
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  atlasVersion_ = atlas.Version();
  text_->Atlas().TakeDirtyRect();

  gl_.GenVertexArrays(1, &layerVao_);
  for (UiBuffers& u : ui_) {
    gl_.GenVertexArrays(1, &u.vao);
    gl_.GenBuffers(1, &u.vbo.id);
    gl_.GenBuffers(1, &u.ibo.id);
    gl_.BindVertexArray(u.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, u.vbo.id);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.ibo.id);
    gl::SetVertexLayout(gl_,
                        {{3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position)},
                         {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv)},
                         {4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, color)}},
                        sizeof(UiVertex));
  }
  gl_.BindVertexArray(0);
  if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- atlas

void Renderer::SyncAtlas() {
  text::GlyphAtlas& atlas = text_->Atlas();
  if (atlas.Version() == atlasVersion_) return;
  const text::GlyphAtlas::Rect r = atlas.TakeDirtyRect();
  atlasVersion_ = atlas.Version();
  gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (atlas.Width() != atlasSize_) {
    // The atlas grew: new storage, filled whole.
    atlasSize_ = atlas.Width();
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels());
    return;
  }
  if (r.Empty()) return;
  gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, atlas.Width());
  gl_.TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.Pixels() + static_cast<size_t>(r.y) * atlas.Width() + r.x);
  gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// ---------------------------------------------------------------- frame

void Renderer::OpaqueMeshState() {
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.DepthMask(GL_TRUE);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.Disable(GL_BLEND);
}

void Renderer::ClearWindow(Color background) {
  gl_.ClearColor(background.r, background.g, background.b, 1);
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::DrawMeshes(const DrawList& list, const Mat4& vp, Vec3 cameraPos, Vec3 cameraForward, float pixelsPerUnit,
                          int width, int height, Color background, bool layerOnly) {
  // The mesh programs light alike.
  auto setView = [&](Program& p) {
    gl_.UseProgram(p.id);
    gl_.UniformMatrix4fv(p[kViewProjection], 1, GL_FALSE, vp.m);
    gl_.Uniform3f(p[kCameraPos], cameraPos.x, cameraPos.y, cameraPos.z);
    const LightSetup& l = list.light;
    gl_.Uniform3f(p[kAmbient], l.ambient.r, l.ambient.g, l.ambient.b);
    if (l.enabled) {
      gl_.Uniform3f(p[kLightDir], l.towardsLight.x, l.towardsLight.y, l.towardsLight.z);
      gl_.Uniform3f(p[kLightColor], l.color.r, l.color.g, l.color.b);
      gl_.Uniform3f(p[kFillColor], 0, 0, 0);
    } else {
      // Without the sun a soft light from the viewer keeps shapes readable.
      gl_.Uniform3f(p[kLightColor], 0, 0, 0);
      gl_.Uniform3f(p[kLightDir], 0, 1, 0);
      gl_.Uniform3f(p[kFillColor], 0.35f, 0.35f, 0.35f);
    }
    const Vec3 fill = (-cameraForward + Vec3{0, 0.5f, 0}).Normalized();
    gl_.Uniform3f(p[kFillDir], fill.x, fill.y, fill.z);
  };
  setView(batchProgram_);
  setView(movingProgram_);
  Program& p = meshProgram_;
  setView(p);
  gl_.Uniform1i(p[kTexture], 0);
  gl_.ActiveTexture(GL_TEXTURE0);

  // Opaque meshes from near to far, so hidden surfaces fail the depth test before shading;
  // then see-through meshes from far to near without writing depth.
  opaque_.clear();
  transparent_.clear();
  for (const MeshItem& item : list.meshes) {
    const float depth = DepthOf(item, cameraPos, cameraForward);
    (item.renderer->color.a < 0.999f ? transparent_ : opaque_).push_back({depth, &item});
  }
  // Equal depths keep the list's order (its items lie in one array): a stable sort that
  // needs no scratch storage.
  std::sort(opaque_.begin(), opaque_.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });

  // Only what changes from one draw to the next is sent again.
  struct State {
    GLuint texture = ~0u, vao = ~0u;
    GLenum frontFace = 0;
    float gloss = -1, emission = -1;
    int hasTexture = -1;
  } state;
  bool overLayer = false;   // moving meshes drawn over the still layer
  bool upsideDown = false;  // drawing into a layer that is kept upside down (see StillLayer)
  // into: drawn on its own, gathered into the still layer's batches, or into the moving ones.
  enum class Into { Own, Layer, Moving };
  auto draw = [&](float depth, const MeshItem& item, Into into) {
    const MeshRenderer& r = *item.renderer;
    const float scale = LargestScale(item.model);
    const uint64_t uploads = cache_.uploads();
    GpuMesh* mesh = cache_.MeshFor(r, SegmentsFor(item, depth, pixelsPerUnit), frame_);
    if (!mesh || mesh->indexCount == 0) return;
    const float gloss = Clamp01(r.glossiness);
    const bool batched = into != Into::Own && !r.texture;
    // A moving part out of sight keeps its place in its batch, so the batch is not made anew.
    auto away = [&] {
      if (batched && into == Into::Moving) moving_.Add(&r, mesh->data, item.model, r.color, gloss, r.emission, false);
    };
    const Vec3 centre = item.model.MultiplyPoint3x4(mesh->centre);
    if (!SphereInFrustum(vp, centre, mesh->radius * scale)) {
      ++stats_.meshesCulled;
      return away();
    }
    const StillDepth::Cover cover =
        overLayer ? stillDepth_.Test(vp, centre, mesh->radius * scale) : StillDepth::Cover::Shown;
    if (cover == StillDepth::Cover::Hidden) {
      ++stats_.meshesHidden;
      return away();
    }
    ++stats_.meshesDrawn;
    if (batched) {
      if (into == Into::Moving)
        moving_.Add(&r, mesh->data, item.model, r.color, gloss, r.emission);
      else
        batches_.Add(*mesh->data, item.model, r.color, gloss, r.emission);
      return;
    }
    cache_.Upload(*mesh);
    float nm[9];
    NormalMatrix(item.model, nm);
    gl_.UniformMatrix4fv(p[kModel], 1, GL_FALSE, item.model.m);
    gl_.UniformMatrix3fv(p[kNormalMatrix], 1, GL_FALSE, nm);
    gl_.Uniform4f(p[kColor], r.color.r, r.color.g, r.color.b, r.color.a);
    if (gloss != state.gloss) gl_.Uniform1f(p[kGloss], state.gloss = gloss);
    if (r.emission != state.emission) gl_.Uniform1f(p[kEmission], state.emission = r.emission);
    GLuint texture = r.texture ? cache_.TextureFor(r.texture) : whiteTexture_;
    const int textured = texture != 0 && texture != whiteTexture_ ? 1 : 0;  // a picture still being painted: none yet
    if (!textured) texture = whiteTexture_;
    if (textured != state.hasTexture) gl_.Uniform1i(p[kHasTexture], state.hasTexture = textured);
    if (cache_.uploads() != uploads) state.texture = state.vao = ~0u;
    if (texture != state.texture) gl_.BindTexture(GL_TEXTURE_2D, state.texture = texture);
    // A mirroring transform turns the winding inside out.
    const GLenum front = (Determinant3(item.model) < 0) != upsideDown ? GL_CCW : GL_CW;
    if (front != state.frontFace) gl_.FrontFace(state.frontFace = front);
    if (mesh->vao != state.vao) gl_.BindVertexArray(state.vao = mesh->vao);
    gl_.DrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDraws;
    stats_.meshTriangles += mesh->indexCount / 3;
  };
  OpaqueMeshState();
  // which: 0 every opaque mesh, 1 the still ones, 2 the moving ones. The still ones are
  // drawn once into the layer, moved on the CPU (and their hidden faces left out there);
  // the others every frame, placed by the GPU.
  auto drawOpaque = [&](int which) {
    const Into into = which == 1 ? Into::Layer : Into::Moving;
    if (into == Into::Layer)
      batches_.Clear(cameraPos, vp, width, height);
    else
      moving_.Clear();
    for (size_t i = 0; i < opaque_.size(); ++i) {
      if (which != 0 && still_.still(i) != (which == 1)) continue;
      draw(opaque_[i].first, *opaque_[i].second, into);
    }
    // The batches, in their own program; the mesh program's material state is kept apart.
    const GLenum batchFront = upsideDown ? GL_CCW : GL_CW;
    if (state.frontFace != batchFront) gl_.FrontFace(state.frontFace = batchFront);
    Program& b = into == Into::Layer ? batchProgram_ : movingProgram_;
    gl_.UseProgram(b.id);
    float gloss = -1, emission = -1;
    auto material = [&](float g, float e) {
      if (g != gloss) gl_.Uniform1f(b[kGloss], gloss = g);
      if (e != emission) gl_.Uniform1f(b[kEmission], emission = e);
    };
    stats_.meshDraws += into == Into::Layer ? batches_.Draw(material, &stats_.meshTriangles)
                                            : moving_.Draw(b[kParts], material, &stats_.meshTriangles);
    gl_.UseProgram(p.id);
    state.vao = ~0u;
  };
  opaqueItems_.clear();
  for (const auto& [depth, item] : opaque_) opaqueItems_.push_back(item);
  bool layered = layerOnly || still_.Update(opaqueItems_, vp, list.light, width, height);
  if (layered && still_.stale() && drawAhead_ && !layerOnly) {
    // Drawn once this frame is shown, and laid from the frame after next: this frame and the
    // next draw every mesh, while the driver fills the layer's pixels beside the next one's
    // work on the CPU.
    owed_ = {true, vp, cameraPos, cameraForward, pixelsPerUnit, width, height, background};
    layered = false;
  } else if (layered && !layerOnly && drawnAheadAt_ == frame_ - 1) {
    layered = false;  // the driver may still be filling it
  }
  // The layer is drawn before anything of the window's frame: a software rasteriser keeps the
  // framebuffer of a frame's first batch of work on record, and sampling a texture that is on
  // record as drawn into makes it stop and finish all its work, every frame from then on.
  bool drewLayer = false;
  if (layered && (still_.stale() || owed_.due)) {
    owed_.due = false;
    stillDepth_.Clear();
    drewLayer = true;
    layered = still_.Begin(background);
    state.texture = ~0u;
    if (layered) {
      const int waiting = cache_.waiting();
      // A copied layer is drawn upside down: the window's rows run the other way in memory,
      // and a copy that turns the rows back is a plain copy of memory.
      upsideDown = still_.upsideDown();
      if (upsideDown) {
        Mat4 turned = vp;
        // Turned over, an edge lying right on a row of pixel centres would give that row to the
        // other side of it; raised by a 32nd of a pixel, it keeps the row it has the right way up.
        const float nudge = 2.0f / 32.0f / static_cast<float>(height);
        for (int c = 0; c < 4; ++c) turned.at(1, c) = -vp.at(1, c) + nudge * vp.at(3, c);
        for (Program* q : {&batchProgram_, &meshProgram_}) {
          gl_.UseProgram(q->id);
          gl_.UniformMatrix4fv((*q)[kViewProjection], 1, GL_FALSE, turned.m);
        }
        gl_.UseProgram(p.id);
      }
      drawOpaque(1);
      if (upsideDown) {
        for (Program* q : {&batchProgram_, &meshProgram_}) {
          gl_.UseProgram(q->id);
          gl_.UniformMatrix4fv((*q)[kViewProjection], 1, GL_FALSE, vp.m);
        }
        gl_.UseProgram(p.id);
        upsideDown = false;
      }
      still_.End();
      if (cache_.waiting() != waiting) still_.Invalidate();
      ++stats_.stillLayerDraws;
    }
  }
  if (layerOnly) {
    gl_.FrontFace(GL_CW);
    gl_.Disable(GL_CULL_FACE);
    gl_.BindVertexArray(0);
    return;
  }
  // The layer's depth is read back once it is laid, a frame or more after it was drawn (by
  // then the driver has finished it), a part each frame. GL ES cannot read depth.
  if (layered && !drewLayer && !stillDepth_.tried() && !es_ && still_.target()) {
    constexpr int kDepthPixelsAFrame = 256 * 1024;  // about 1 ms of a software driver's time
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, still_.target());
    stillDepth_.ReadSome(gl_, width, height, kDepthPixelsAFrame, still_.upsideDown());
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  if (!layered || !still_.copies()) ClearWindow(background);
  if (layered) {
    for (size_t i = 0; i < opaque_.size(); ++i) stats_.stillMeshes += still_.still(i) ? 1 : 0;
    stats_.layerCopied = still_.copies();
    still_.Lay(layerProgram_.id, layerProgram_[kColor], layerProgram_[kDepth], layerVao_);
    gl_.UseProgram(p.id);
    gl_.Enable(GL_CULL_FACE);
    state.texture = state.vao = ~0u;
    overLayer = true;
    drawOpaque(2);
    overLayer = false;
  } else {
    drawOpaque(0);
  }
  if (!transparent_.empty()) {
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
    for (auto& [depth, item] : transparent_) draw(depth, *item, Into::Own);
    gl_.DepthMask(GL_TRUE);
  }
  gl_.FrontFace(GL_CW);
  gl_.Disable(GL_CULL_FACE);
  gl_.BindVertexArray(0);
}

void Renderer::BuildParticles3D(const DrawList& list, const Camera& camera) {
  const GameObject* cam = camera.gameObject();
  const Vec3 right = cam->right(), up = cam->up();
  for (const ParticleSystem* ps : list.particles) {
    particleScratch_.clear();
    BurstParticles(BurstParams::From(*ps), ps->sinceStart(), ps->gameObject()->localToWorldMatrix(), false,
                   particleScratch_);
    for (const Particle& pt : particleScratch_) {
      const Vec3 rx = right * (pt.size * 0.5f), uy = up * (pt.size * 0.5f);
      const Vec3 corners[4] = {pt.position - rx - uy, pt.position + rx - uy, pt.position + rx + uy,
                               pt.position - rx + uy};
      particles3d_.AddCorners(UiTexture::Dot, nullptr, corners, {0, 1}, {1, 0}, pt.color);
    }
    stats_.particles += static_cast<int>(particleScratch_.size());
  }
}

void Renderer::BuildCanvas(const CanvasItem& canvas, bool world, const Camera* camera, int /*height*/, UiBatcher& out) {
  Localization* loc = Localization::GetOrNull();
  const bool rtl = loc && loc->isRightToLeft();
  const float textScale = Comfort::TextScale();
  Mat4 view;
  float focal = 0;
  if (world && camera) {
    view = camera->viewMatrix();
    focal = camera->focalPixels();
  }
  for (const UiItem& item : canvas.items) {
    // Masks cut screen canvases only: a scissor box has no meaning for a tilted plane.
    out.SetClip(item.clipped && !world, item.clip);
    switch (item.kind) {
      case UiItem::Kind::Image: {
        const auto* image = static_cast<const Image*>(item.component);
        const Color color = Multiply(image->color, item.tint);
        if (color.a <= 0) break;
        quadScratch_.clear();
        ImageQuads(RectOf(item.size, item.pivot), image->sprite.get(), image->type, image->fillAmount,
                   image->preserveAspect, quadScratch_);
        const GLuint tex = cache_.TextureFor(image->sprite);
        if (tex == 0) break;  // still being painted
        const bool plain = tex == whiteTexture_;
        for (const UiQuad& q : quadScratch_)
          out.Add(plain ? UiTexture::White : UiTexture::Sprite, plain ? nullptr : image->sprite.get(), item.matrix, q,
                  color);
        break;
      }
      case UiItem::Kind::Text: {
        const auto* t = static_cast<const Text*>(item.component);
        // Pixels per local unit: the canvas scale on screen, the perspective size in the world.
        float ppu = AxisLength(item.matrix, 0);
        if (world) {
          if (!camera) break;
          const Vec3 origin{item.matrix.at(0, 3), item.matrix.at(1, 3), item.matrix.at(2, 3)};
          const float depth = view.MultiplyPoint3x4(origin).z;
          if (depth <= 1e-3f) break;
          ppu *= focal / depth;
        }
        const TextQuadsResult r = AddTextQuads(*text_, *t, item, ppu, rtl, t->followsTextSize ? textScale : 1.0f, out);
        stats_.glyphs += r.glyphs;
        stats_.missingGlyphs += r.missingGlyphs;
        stats_.textOverflows += r.overflow ? 1 : 0;
        break;
      }
      case UiItem::Kind::Particles: {
        const auto* ps = static_cast<const ParticleSystem*>(item.component);
        particleScratch_.clear();
        BurstParticles(BurstParams::From(*ps), ps->sinceStart(), item.matrix, true, particleScratch_);
        const Vec3 ax{item.matrix.at(0, 0), item.matrix.at(1, 0), item.matrix.at(2, 0)};
        const Vec3 ay{item.matrix.at(0, 1), item.matrix.at(1, 1), item.matrix.at(2, 1)};
        // Screen canvases size particles in pixels; world canvases in their own units.
        const Vec3 ux = world ? ax : ax.Normalized(), uy = world ? ay : ay.Normalized();
        for (const Particle& pt : particleScratch_) {
          const Vec3 rx = ux * (pt.size * 0.5f), ry = uy * (pt.size * 0.5f);
          const Vec3 corners[4] = {pt.position - rx - ry, pt.position + rx - ry, pt.position + rx + ry,
                                   pt.position - rx + ry};
          out.AddCorners(UiTexture::Dot, nullptr, corners, {0, 1}, {1, 0}, pt.color);
        }
        stats_.particles += static_cast<int>(particleScratch_.size());
        break;
      }
    }
  }
}

void Renderer::DrawUi(const UiBatcher& b, UiBuffers& buffers, const Mat4& projection, bool depthTest) {
  if (b.batches().empty()) return;
  gl_.UseProgram(uiProgram_.id);
  gl_.UniformMatrix4fv(uiProgram_[kProjection], 1, GL_FALSE, projection.m);
  gl_.Uniform1i(uiProgram_[kTexture], 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(buffers.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, buffers.vbo.id);
  buffers.vbo.Fill(gl_, GL_ARRAY_BUFFER, b.vertices().data(), b.vertices().size() * sizeof(UiVertex));
  buffers.ibo.Fill(gl_, GL_ELEMENT_ARRAY_BUFFER, b.indices().data(), b.indices().size() * sizeof(uint32_t));
  if (depthTest) {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LEQUAL);
  } else {
    gl_.Disable(GL_DEPTH_TEST);
  }
  gl_.DepthMask(GL_FALSE);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Only what changes from one batch to the next is sent again.
  int alphaMode = -1, scissor = -1;
  GLuint bound = ~0u;
  for (const UiBatch& batch : b.batches()) {
    GLuint tex = whiteTexture_;
    switch (batch.texture) {
      case UiTexture::White:
        tex = whiteTexture_;
        break;
      case UiTexture::Sprite:
        tex = cache_.TextureById(batch.sprite);
        break;
      case UiTexture::GlyphAtlas:
        tex = atlasTexture_;
        break;
      case UiTexture::Dot:
        tex = dotTexture_;
        break;
    }
    const int wantAlpha = batch.texture == UiTexture::GlyphAtlas ? 1 : 0;
    if (wantAlpha != alphaMode) {
      gl_.Uniform1i(uiProgram_[kAlphaTexture], wantAlpha);
      alphaMode = wantAlpha;
    }
    if (tex != bound) gl_.BindTexture(GL_TEXTURE_2D, bound = tex);
    if (batch.clipped) {
      const auto x0 = static_cast<GLint>(std::floor(batch.clip.x)), y0 = static_cast<GLint>(std::floor(batch.clip.y));
      const auto x1 = static_cast<GLint>(std::ceil(batch.clip.z)), y1 = static_cast<GLint>(std::ceil(batch.clip.w));
      if (scissor != 1) gl_.Enable(GL_SCISSOR_TEST);
      scissor = 1;
      gl_.Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else if (scissor != 0) {
      gl_.Disable(GL_SCISSOR_TEST);
      scissor = 0;
    }
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    ++stats_.uiBatches;
  }
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.DepthMask(GL_TRUE);
  gl_.BindVertexArray(0);
}

bool Renderer::Render(Engine& engine, int width, int height, bool holdWhilePartial) {
  ++frame_;
  stats_ = {};
  cache_.BeginFrame();
  kept_.Update(engine);
  drawables_.Update(engine);
  CollectDrawList(engine, list_, &drawables_, &kept_);
  const Camera* camera = list_.camera;
  if (!camera && !loggedNoCamera_) {
    Log::Info("renderer: no enabled camera; only screen-space canvases are drawn");
    loggedNoCamera_ = true;
  }

  // Build every interface quad first: a glyph atlas that fills up and is cleared part-way
  // leaves earlier quads pointing at wiped texels, so then the whole frame is built again.
  auto build = [&] {
    particles3d_.Clear();
    worldUi_.Clear();
    screenUi_.Clear();
    stats_.glyphs = stats_.missingGlyphs = stats_.textOverflows = stats_.particles = 0;
    if (camera) {
      BuildParticles3D(list_, *camera);
      for (const CanvasItem& c : list_.worldCanvases) BuildCanvas(c, true, camera, height, worldUi_);
    }
    for (const CanvasItem& c : list_.screenCanvases) BuildCanvas(c, false, camera, height, screenUi_);
  };
  const uint64_t epoch = text_->Atlas().Epoch();
  build();
  if (text_->Atlas().Epoch() != epoch) build();
  SyncAtlas();
  if (stats_.missingGlyphs > 0 && !loggedMissing_) {
    Log::Error("renderer: " + std::to_string(stats_.missingGlyphs) +
               " glyphs of this frame's texts have no font; they show as boxes");
    loggedMissing_ = true;
  }

  // Pixels one world unit spans at unit distance from the eye.
  const float pixelsPerUnit =
      camera ? static_cast<float>(height) * 0.5f / std::tan(camera->fieldOfView * kDeg2Rad * 0.5f) : 0;
  // Every mesh and picture of the frame is asked for first: a frame with holes that may wait
  // is not drawn at all, so a software driver spends no time on pixels nobody will see.
  if (holdWhilePartial && camera) {
    const Vec3 cameraPos = camera->gameObject()->position(), cameraForward = camera->forward();
    for (const MeshItem& item : list_.meshes) {
      const MeshRenderer& r = *item.renderer;
      cache_.MeshFor(r, SegmentsFor(item, DepthOf(item, cameraPos, cameraForward), pixelsPerUnit), frame_);
      if (r.texture) cache_.TextureFor(r.texture);
    }
  }
  if (holdWhilePartial && cache_.waiting() > 0) {
    stats_.waiting = cache_.TakeWaiting();
    stats_.held = true;
    cache_.Evict(frame_);
    return false;
  }

  gl_.Viewport(0, 0, width, height);
  const Color bg = camera ? camera->backgroundColor : Color::Black();
  if (!camera) ClearWindow(bg);  // else after the meshes' offscreen layer
  if (camera) {
    const Mat4 vp = camera->projectionMatrix() * camera->viewMatrix();
    DrawMeshes(list_, vp, camera->gameObject()->position(), camera->forward(), pixelsPerUnit, width, height, bg);
    DrawUi(particles3d_, ui_[0], vp, true);
    DrawUi(worldUi_, ui_[1], vp, true);
  }
  DrawUi(screenUi_, ui_[2], Ortho(static_cast<float>(width), static_cast<float>(height)), false);
  stats_.waiting = cache_.TakeWaiting();
  cache_.Evict(frame_);
  stats_.cachedMeshes = cache_.meshCount();
  stats_.movingBuilds = moving_.builds();
  stats_.cachedTextures = cache_.textureCount();
  return true;
}

void Renderer::DrawAhead() {
  drawAhead_ = true;
  if (!owed_.due) return;
  const Owed o = owed_;
  gl_.Viewport(0, 0, o.width, o.height);
  DrawMeshes(list_, o.vp, o.cameraPos, o.cameraForward, o.pixelsPerUnit, o.width, o.height, o.background, true);
  drawnAheadAt_ = frame_;
  // Handed to the driver now, so it fills the layer while the game steps.
  gl_.Flush();
}

}  // namespace bistrova::window

// ---------------------------------------------------------------- warm-up

namespace bistrova::window {

bool Renderer::WarmUp(double budgetMs, int width, int height) {
  if (warm_.next < 0) return true;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // The driver's code depends on the program, the vertex layout, the blend and depth state,
  // the target's formats and the sampled pictures' formats and whether each of their sides
  // is a power of two. Each step is one draw of no pixels in one state the game scene's
  // first frames use: its lit meshes opaque with each kind of picture and see-through with a
  // plain one (the first transparent meshes are untextured), its batches, its world-space
  // interface; then the same meshes and batches into the still layer, and the layer laid.
  constexpr int kOpaqueKinds = 4;
  enum Step {
    kSeeThrough = kOpaqueKinds,
    kBatch,
    kWorldUi,
    kLayerTextures,
    kLayerMeshes,
    kLayerBatch = kLayerMeshes + kOpaqueKinds,
    kLay,
    kSteps
  };
  if (!warm_.vao) {
    // Three vertices in one point: the driver makes its code for the draw, no pixel is drawn.
    const MeshVertex point[3] = {};
    gl_.GenVertexArrays(1, &warm_.vao);
    gl_.GenBuffers(1, &warm_.vbo);
    gl_.BindVertexArray(warm_.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, warm_.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof point, point, GL_STATIC_DRAW);
    SetMeshVertexLayout(gl_);
    gl_.BindVertexArray(0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    const uint8_t texels[4 * 4 * 4] = {};
    warm_.textures[0] = whiteTexture_;
    warm_.textures[1] = MakeTexture(gl_, 3, 3, texels);
    warm_.textures[2] = MakeTexture(gl_, 4, 3, texels);
    warm_.textures[3] = MakeTexture(gl_, 3, 4, texels);
    warm_.batches = std::make_unique<MeshBatches>(gl_);
    warm_.moving = std::make_unique<MovingBatches>(gl_);
  }
  auto meshDraw = [&](GLuint texture) {
    gl_.UseProgram(meshProgram_.id);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    gl_.BindVertexArray(warm_.vao);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  };
  // moving: the batches drawn every frame, else the still layer's.
  auto batchDraw = [&](bool moving) {
    auto point = std::make_shared<MeshData>();
    point->vertices.resize(3);
    point->indices = {0, 1, 2};
    int triangles = 0;
    if (moving) {
      warm_.moving->Clear();
      warm_.moving->Add(point.get(), point, Mat4{}, Color::White(), 0, 0);
      gl_.UseProgram(movingProgram_.id);
      warm_.moving->Draw(
          movingProgram_[kParts], [](float, float) {}, &triangles);
      return;
    }
    // Seen on a one-pixel view whose centre it touches, so the batch keeps it: a draw of no area.
    warm_.batches->Clear({0, 0, 0}, Mat4{}, 1, 1);
    warm_.batches->Add(*point, Mat4{}, Color::White(), 0, 0);
    gl_.UseProgram(batchProgram_.id);
    warm_.batches->Draw([](float, float) {}, &triangles);
  };
  do {
    const int i = warm_.next;
    if (i == kLayerTextures) {
      // One window-sized texture a call: each costs a software driver several ms.
      if (!still_.Prepare(width, height)) break;
      // Without a layer there is nothing to draw into or lay.
      warm_.next = still_.target() ? kLayerMeshes : kSteps;
      break;
    }
    ++warm_.next;
    const bool intoLayer = i >= kLayerMeshes && i <= kLayerBatch;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, intoLayer ? still_.target() : 0);
    if (i < kOpaqueKinds) {
      OpaqueMeshState();
      meshDraw(warm_.textures[i]);
    } else if (i == kSeeThrough) {
      OpaqueMeshState();
      gl_.Enable(GL_BLEND);
      gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl_.DepthMask(GL_FALSE);
      meshDraw(whiteTexture_);
    } else if (i == kBatch || i == kLayerBatch) {
      OpaqueMeshState();
      batchDraw(i == kBatch);
    } else if (i == kWorldUi) {
      UiBatcher ui;
      const Vec3 point[4] = {};
      for (UiTexture t : {UiTexture::White, UiTexture::GlyphAtlas, UiTexture::Dot})
        ui.AddCorners(t, nullptr, point, {0, 0}, {0, 0}, Color::White());
      DrawUi(ui, ui_[1], Mat4{}, true);
    } else if (intoLayer) {
      OpaqueMeshState();
      meshDraw(warm_.textures[i - kLayerMeshes]);
    } else if (i == kLay) {
      // The layer covers the window: an empty scissor box keeps every pixel.
      gl_.Enable(GL_SCISSOR_TEST);
      gl_.Scissor(0, 0, 0, 0);
      still_.Lay(layerProgram_.id, layerProgram_[kColor], layerProgram_[kDepth], layerVao_);
      gl_.Disable(GL_SCISSOR_TEST);
    }
  } while (warm_.next < kSteps && std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
  // The state a frame expects to find.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.DepthMask(GL_TRUE);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.BindVertexArray(0);
  gl_.ActiveTexture(GL_TEXTURE1);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.UseProgram(0);
  if (warm_.next < kSteps) return false;
  ReleaseWarmUpKit();
  warm_.next = -1;
  return true;
}

void Renderer::ReleaseWarmUpKit() {
  if (warm_.vao) gl_.DeleteVertexArrays(1, &warm_.vao);
  if (warm_.vbo) gl_.DeleteBuffers(1, &warm_.vbo);
  for (int i = 1; i < 4; ++i)
    if (warm_.textures[i]) gl_.DeleteTextures(1, &warm_.textures[i]);
  const int next = warm_.next;
  warm_ = {};
  warm_.next = next;
}

}  // namespace bistrova::window
