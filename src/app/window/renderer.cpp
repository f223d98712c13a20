#include "app/window/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/window/frustum.h"
#include "app/window/shaders.h"
#include "app/window/text_quads.h"
#include "platform/localization.h"
#include "platform/log.h"

namespace bistrova::window {
namespace {

constexpr long kEvictAfterFrames = 300;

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

float Determinant3(const Mat4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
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

}  // namespace

GLint Renderer::Program::operator[](const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = api->GetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

Renderer::Renderer(const gl::Api& api, bool es, std::unique_ptr<text::TextEngine> textEngine)
    : gl_(api), es_(es), text_(std::move(textEngine)) {
  if (!text_) text_ = std::make_unique<text::TextEngine>();
  meshProgram_.api = &gl_;
  uiProgram_.api = &gl_;
}

Renderer::~Renderer() {
  for (auto& [key, m] : meshes_) {
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures_) gl_.DeleteTextures(1, &t.id);
  const GLuint fixed[] = {whiteTexture_, dotTexture_, atlasTexture_};
  for (GLuint t : fixed)
    if (t) gl_.DeleteTextures(1, &t);
  if (uiVao_) gl_.DeleteVertexArrays(1, &uiVao_);
  if (uiVbo_) gl_.DeleteBuffers(1, &uiVbo_);
  if (uiIbo_) gl_.DeleteBuffers(1, &uiIbo_);
  if (meshProgram_.id) gl_.DeleteProgram(meshProgram_.id);
  if (uiProgram_.id) gl_.DeleteProgram(uiProgram_.id);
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
  return true;
}

GLuint Renderer::MakeTexture(int w, int h, const uint8_t* rgba) {
  GLuint t = 0;
  gl_.GenTextures(1, &t);
  gl_.BindTexture(GL_TEXTURE_2D, t);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

bool Renderer::Init(std::string* error) {
  if (!Link(meshProgram_, kMeshVertexShader, kMeshFragmentShader, error)) return false;
  if (!Link(uiProgram_, kUiVertexShader, kUiFragmentShader, error)) return false;
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = MakeTexture(1, 1, white);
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
  dotTexture_ = MakeTexture(kDot, kDot, dot.data());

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

  gl_.GenVertexArrays(1, &uiVao_);
  gl_.GenBuffers(1, &uiVbo_);
  gl_.GenBuffers(1, &uiIbo_);
  gl_.BindVertexArray(uiVao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  gl_.BindVertexArray(0);
  if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- caches

GLuint Renderer::Upload(const MeshData& data, GpuMesh& m) {
  gl_.GenVertexArrays(1, &m.vao);
  gl_.GenBuffers(1, &m.vbo);
  gl_.GenBuffers(1, &m.ibo);
  gl_.BindVertexArray(m.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  struct Attr {
    GLint size;
    size_t offset;
  };
  const Attr attrs[] = {{3, offsetof(MeshVertex, position)},
                        {3, offsetof(MeshVertex, normal)},
                        {2, offsetof(MeshVertex, uv)},
                        {4, offsetof(MeshVertex, color)},
                        {1, offsetof(MeshVertex, decal)}};
  for (GLuint i = 0; i < 5; ++i) {
    gl_.EnableVertexAttribArray(i);
    gl_.VertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(attrs[i].offset));
  }
  gl_.BindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  if (!data.vertices.empty()) {
    Vec3 lo = data.vertices[0].position, hi = lo;
    for (const MeshVertex& v : data.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    m.centre = (lo + hi) * 0.5f;
    for (const MeshVertex& v : data.vertices) m.radius = std::max(m.radius, (v.position - m.centre).Length());
  }
  return m.vao;
}

Renderer::GpuMesh* Renderer::MeshFor(const MeshRenderer& r) {
  MeshKey key;
  if (r.shape == MeshShape::Custom) {
    if (!r.mesh) return nullptr;
    key = {static_cast<int>(r.shape), 0, 0, 0, 0, 0, r.mesh.get()};
  } else {
    // NaN would break the cache's ordering; such a size has nothing to draw anyway.
    if (!std::isfinite(r.size.x) || !std::isfinite(r.size.y) || !std::isfinite(r.size.z) ||
        !std::isfinite(r.cornerRadius)) {
      return nullptr;
    }
    const bool round = r.shape != MeshShape::Box && r.shape != MeshShape::Quad;
    key = {static_cast<int>(r.shape),
           r.size.x,
           r.size.y,
           r.size.z,
           r.shape == MeshShape::RoundedBox ? r.cornerRadius : 0.0f,
           round ? ClampSegments(r.segments) : 0,
           nullptr};
  }
  auto it = meshes_.find(key);
  if (it != meshes_.end() && r.shape == MeshShape::Custom && it->second.custom.lock() != r.mesh) {
    // A new mesh at the address of a freed one.
    gl_.DeleteVertexArrays(1, &it->second.vao);
    gl_.DeleteBuffers(1, &it->second.vbo);
    gl_.DeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    MeshData data;
    if (r.shape == MeshShape::Custom) {
      int dropped = 0;
      data = BuildCustom(*r.mesh, &dropped);
      if (dropped > 0 && !loggedBadMesh_) {
        Log::Error("renderer: mesh on \"" + r.gameObject()->name + "\" has " + std::to_string(dropped) +
                   " triangles with indices out of range; they are not drawn");
        loggedBadMesh_ = true;
      }
    } else {
      data = BuildShape(r.shape, r.size, r.cornerRadius, r.segments);
    }
    GpuMesh m;
    Upload(data, m);
    if (r.shape == MeshShape::Custom) m.custom = r.mesh;
    it = meshes_.emplace(key, m).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

GLuint Renderer::TextureFor(const SpritePtr& sprite) {
  if (!sprite) return whiteTexture_;
  if (sprite->width <= 0 || sprite->height <= 0 ||
      sprite->rgba.size() < static_cast<size_t>(sprite->width) * sprite->height * 4) {
    if (!loggedBadSprite_) {
      Log::Error("renderer: sprite \"" + sprite->name + "\" has " + std::to_string(sprite->rgba.size()) +
                 " bytes for " + std::to_string(sprite->width) + "x" + std::to_string(sprite->height) +
                 " pixels; drawn as a plain rectangle");
      loggedBadSprite_ = true;
    }
    return whiteTexture_;
  }
  auto it = textures_.find(sprite->id);
  if (it != textures_.end()) return it->second.id;
  GpuTexture t{MakeTexture(sprite->width, sprite->height, sprite->rgba.data()), sprite};
  textures_.emplace(sprite->id, t);
  return t.id;
}

GLuint Renderer::TextureById(const Sprite* sprite) {
  if (!sprite) return whiteTexture_;
  auto it = textures_.find(sprite->id);
  return it != textures_.end() ? it->second.id : whiteTexture_;
}

void Renderer::SyncAtlas() {
  text::GlyphAtlas& atlas = text_->Atlas();
  if (atlas.Version() == atlasVersion_) return;
  const text::GlyphAtlas::Rect r = atlas.TakeDirtyRect();
  atlasVersion_ = atlas.Version();
  if (r.Empty()) return;
  gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, atlas.Width());
  gl_.TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.Pixels() + static_cast<size_t>(r.y) * atlas.Width() + r.x);
  gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Renderer::Evict() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    const bool gone = std::get<6>(it->first) && it->second.custom.expired();
    if (gone || frame_ - it->second.lastUsed > kEvictAfterFrames) {
      gl_.DeleteVertexArrays(1, &it->second.vao);
      gl_.DeleteBuffers(1, &it->second.vbo);
      gl_.DeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.sprite.expired()) {
      gl_.DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------- frame

void Renderer::DrawMeshes(const DrawList& list, const Mat4& vp, Vec3 cameraPos, Vec3 cameraForward) {
  Program& p = meshProgram_;
  gl_.UseProgram(p.id);
  gl_.UniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, vp.m);
  gl_.Uniform3f(p["uCameraPos"], cameraPos.x, cameraPos.y, cameraPos.z);
  const LightSetup& l = list.light;
  gl_.Uniform3f(p["uAmbient"], l.ambient.r, l.ambient.g, l.ambient.b);
  if (l.enabled) {
    gl_.Uniform3f(p["uLightDir"], l.towardsLight.x, l.towardsLight.y, l.towardsLight.z);
    gl_.Uniform3f(p["uLightColor"], l.color.r, l.color.g, l.color.b);
    gl_.Uniform3f(p["uFillColor"], 0, 0, 0);
  } else {
    // Without the sun a soft light from the viewer keeps shapes readable.
    gl_.Uniform3f(p["uLightColor"], 0, 0, 0);
    gl_.Uniform3f(p["uLightDir"], 0, 1, 0);
    gl_.Uniform3f(p["uFillColor"], 0.35f, 0.35f, 0.35f);
  }
  const Vec3 fill = (-cameraForward + Vec3{0, 0.5f, 0}).Normalized();
  gl_.Uniform3f(p["uFillDir"], fill.x, fill.y, fill.z);
  gl_.Uniform1i(p["uTexture"], 0);
  gl_.ActiveTexture(GL_TEXTURE0);

  // Opaque first, then see-through meshes from far to near without writing depth.
  std::vector<std::pair<float, const MeshItem*>> transparent;
  auto draw = [&](const MeshItem& item) {
    const MeshRenderer& r = *item.renderer;
    GpuMesh* mesh = MeshFor(r);
    if (!mesh || mesh->indexCount == 0) return;
    const float scale = std::max({AxisLength(item.model, 0), AxisLength(item.model, 1), AxisLength(item.model, 2)});
    if (!SphereInFrustum(vp, item.model.MultiplyPoint3x4(mesh->centre), mesh->radius * scale)) {
      ++stats_.meshesCulled;
      return;
    }
    float nm[9];
    NormalMatrix(item.model, nm);
    gl_.UniformMatrix4fv(p["uModel"], 1, GL_FALSE, item.model.m);
    gl_.UniformMatrix3fv(p["uNormalMatrix"], 1, GL_FALSE, nm);
    gl_.Uniform4f(p["uColor"], r.color.r, r.color.g, r.color.b, r.color.a);
    gl_.Uniform1f(p["uGloss"], Clamp01(r.glossiness));
    gl_.Uniform1f(p["uEmission"], r.emission);
    const bool textured = r.texture != nullptr;
    gl_.Uniform1i(p["uHasTexture"], textured ? 1 : 0);
    gl_.BindTexture(GL_TEXTURE_2D, textured ? TextureFor(r.texture) : whiteTexture_);
    // A mirroring transform turns the winding inside out.
    gl_.FrontFace(Determinant3(item.model) < 0 ? GL_CCW : GL_CW);
    gl_.BindVertexArray(mesh->vao);
    gl_.DrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDraws;
    stats_.meshTriangles += mesh->indexCount / 3;
  };
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.DepthMask(GL_TRUE);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.Disable(GL_BLEND);
  for (const MeshItem& item : list.meshes) {
    if (item.renderer->color.a < 0.999f) {
      Vec3 pos{item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
      transparent.push_back({Dot(pos - cameraPos, cameraForward), &item});
      continue;
    }
    draw(item);
  }
  if (!transparent.empty()) {
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.DepthMask(GL_FALSE);
    for (auto& [d, item] : transparent) draw(*item);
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
        const GLuint tex = TextureFor(image->sprite);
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
        const TextQuadsResult r = AddTextQuads(*text_, *t, item, ppu, rtl, out);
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

void Renderer::DrawUi(const UiBatcher& b, const Mat4& projection, bool depthTest) {
  if (b.batches().empty()) return;
  gl_.UseProgram(uiProgram_.id);
  gl_.UniformMatrix4fv(uiProgram_["uProjection"], 1, GL_FALSE, projection.m);
  gl_.Uniform1i(uiProgram_["uTexture"], 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindVertexArray(uiVao_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices().size() * sizeof(UiVertex)), b.vertices().data(),
                 GL_STREAM_DRAW);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices().size() * sizeof(uint32_t)),
                 b.indices().data(), GL_STREAM_DRAW);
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
  int alphaMode = -1;
  for (const UiBatch& batch : b.batches()) {
    GLuint tex = whiteTexture_;
    switch (batch.texture) {
      case UiTexture::White:
        tex = whiteTexture_;
        break;
      case UiTexture::Sprite:
        tex = TextureById(batch.sprite);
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
      gl_.Uniform1i(uiProgram_["uAlphaTexture"], wantAlpha);
      alphaMode = wantAlpha;
    }
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    if (batch.clipped) {
      const auto x0 = static_cast<GLint>(std::floor(batch.clip.x)), y0 = static_cast<GLint>(std::floor(batch.clip.y));
      const auto x1 = static_cast<GLint>(std::ceil(batch.clip.z)), y1 = static_cast<GLint>(std::ceil(batch.clip.w));
      gl_.Enable(GL_SCISSOR_TEST);
      gl_.Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      gl_.Disable(GL_SCISSOR_TEST);
    }
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    ++stats_.uiBatches;
  }
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.DepthMask(GL_TRUE);
  gl_.BindVertexArray(0);
}

void Renderer::Render(Engine& engine, int width, int height) {
  ++frame_;
  stats_ = {};
  CollectDrawList(engine, list_);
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

  gl_.Viewport(0, 0, width, height);
  const Color bg = camera ? camera->backgroundColor : Color::Black();
  gl_.ClearColor(bg.r, bg.g, bg.b, 1);
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    const Mat4 vp = camera->projectionMatrix() * camera->viewMatrix();
    DrawMeshes(list_, vp, camera->gameObject()->position(), camera->forward());
    DrawUi(particles3d_, vp, true);
    DrawUi(worldUi_, vp, true);
  }
  DrawUi(screenUi_, Ortho(static_cast<float>(width), static_cast<float>(height)), false);
  Evict();
  stats_.cachedMeshes = meshes_.size();
  stats_.cachedTextures = textures_.size();
}

}  // namespace bistrova::window
