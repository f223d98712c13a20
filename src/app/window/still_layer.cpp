#include "app/window/still_layer.h"

#include <cstring>

#include "platform/log.h"

namespace bistrova::window {
namespace {

// FNV-1a over raw bytes: a fingerprint of what is drawn, not a security measure.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);  // NOLINT(bugprone-sizeof-expression): pointers are hashed by identity
  }
};

uint64_t LookOf(const MeshItem& item) {
  const MeshRenderer& r = *item.renderer;
  Hash h;
  h.Bytes(item.model.m, sizeof item.model.m);
  h.Add(r.shape);
  h.Add(r.size);
  h.Add(r.cornerRadius);
  h.Add(r.segments);
  h.Add(r.color);
  h.Add(r.glossiness);
  h.Add(r.emission);
  h.Add(r.mesh.get());
  h.Add(r.texture.get());
  return h.h;
}

}  // namespace

StillLayer::~StillLayer() { Release(); }

void StillLayer::Release() {
  if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
  if (color_) gl_.DeleteTextures(1, &color_);
  if (depth_ && copyMask_) gl_.DeleteRenderbuffers(1, &depth_);
  if (depth_ && !copyMask_) gl_.DeleteTextures(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  w_ = h_ = 0;
}

void StillLayer::Forget() {
  fbo_ = color_ = depth_ = 0;
  w_ = h_ = 0;
  formatKnown_ = false;  // the new context's window may differ
  copyMask_ = 0;
  stale_ = true;
  drawn_ = false;
}

bool StillLayer::Update(const std::vector<const MeshItem*>& opaque, const Mat4& vp, const LightSetup& light, int width,
                        int height) {
  ++frame_;
  Hash view;
  view.Bytes(vp.m, sizeof vp.m);
  view.Add(light.enabled);
  view.Add(light.towardsLight);
  view.Add(light.color);
  view.Add(light.ambient);
  view.Add(width);
  view.Add(height);
  viewStill_ = view.h == view_ ? viewStill_ + 1 : 0;
  view_ = view.h;

  still_.assign(opaque.size(), false);
  seenNow_.clear();
  int settled = 0, kept = 0;  // still now; of those, in the layer as it is
  for (const MeshItem* item : opaque) {
    // The kept list's number moves on with every change; else the look is compared.
    const uint64_t look = item->version ? item->version : LookOf(*item);
    Seen& s = seen_[item->renderer];
    s.stillFrames = s.frame == frame_ - 1 && s.look == look ? s.stillFrames + 1 : 0;
    s.look = look;
    s.frame = frame_;
    seenNow_.push_back(&s);
    if (s.stillFrames >= kSettleFrames) {
      ++settled;
      kept += s.inLayer ? 1 : 0;
    }
  }

  bool use = viewStill_ >= kSettleFrames && settled > 0;
  if (use) {
    // A mesh of the layer that moved or went must leave it at once; meshes that have come to
    // rest join it at most every settling time, so a scene whose parts stop one after the
    // other does not draw it frame after frame.
    const bool lost = !drawn_ || kept != inLayer_ || w_ != width || h_ != height;
    const bool joined = settled > kept && frame_ - drawnAt_ >= kSettleFrames;
    stale_ = lost || joined;
    if (stale_) {
      for (auto& [renderer, s] : seen_) s.inLayer = false;
      for (Seen* s : seenNow_) s->inLayer = s->stillFrames >= kSettleFrames;
      inLayer_ = settled;
      drawnAt_ = frame_;
      drawn_ = true;
    }
    for (size_t i = 0; i < opaque.size(); ++i) still_[i] = seenNow_[i]->inLayer;
  } else {
    // Nothing to gain from a layer with nothing in it, nor while the view moves.
    drawn_ = false;
  }
  seenNow_.clear();
  // Forget meshes no longer drawn.
  if (frame_ % 64 == 0)
    for (auto it = seen_.begin(); it != seen_.end();) it = it->second.frame == frame_ ? std::next(it) : seen_.erase(it);
  return use;
}

GLenum StillLayer::CopyFormat() {
  if (formatKnown_) return depthFormat_;
  formatKnown_ = true;
  depthFormat_ = 0;
  if (!copy_) return 0;
  // A copy of depth needs the very format of the window's: known only by its bits.
  GLint depthBits = 0, stencilBits = 0, depthType = 0;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  while (gl_.GetError() != GL_NO_ERROR) {
  }
  auto query = [&](GLenum attachment, GLenum what, GLint* out) {
    gl_.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, out);
    return gl_.GetError() == GL_NO_ERROR;
  };
  GLint object = GL_NONE;
  if (!query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &object) || object == GL_NONE) return 0;
  if (!query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits) ||
      !query(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &depthType))
    return 0;
  // Without a stencil attachment its size cannot be asked.
  if (query(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &object) && object != GL_NONE &&
      !query(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits))
    return 0;
  const bool unorm = depthType == GL_UNSIGNED_NORMALIZED;
  if (depthBits == 24 && stencilBits == 8 && unorm)
    depthFormat_ = GL_DEPTH24_STENCIL8;
  else if (depthBits == 24 && stencilBits == 0 && unorm)
    depthFormat_ = GL_DEPTH_COMPONENT24;
  else if (depthBits == 32 && stencilBits == 0 && unorm)
    depthFormat_ = GL_DEPTH_COMPONENT32;
  else if (depthBits == 32 && stencilBits == 0 && depthType == GL_FLOAT)
    depthFormat_ = GL_DEPTH_COMPONENT32F;
  else if (depthBits == 32 && stencilBits == 8 && depthType == GL_FLOAT)
    depthFormat_ = GL_DEPTH32F_STENCIL8;
  return depthFormat_;
}

bool StillLayer::Prepare(int width, int height) {
  if (fbo_ && w_ == width && h_ == height) return true;
  if (w_ != width || h_ != height) {
    Release();
    w_ = width;
    h_ = height;
  }
  const GLenum copyDepth = CopyFormat();
  // A software driver clears a new texture's memory: one window-sized texture a call.
  auto texture = [&](GLenum format, GLenum base, GLenum type) {
    GLuint t = 0;
    gl_.GenTextures(1, &t);
    gl_.BindTexture(GL_TEXTURE_2D, t);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, base, type, nullptr);
    // One texel per pixel; depth textures are not filterable in GL ES.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    return t;
  };
  auto renderbuffer = [&](GLenum format) {
    GLuint r = 0;
    gl_.GenRenderbuffers(1, &r);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, r);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    return r;
  };
  if (copyDepth)
    copyMask_ = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                (copyDepth == GL_DEPTH24_STENCIL8 || copyDepth == GL_DEPTH32F_STENCIL8 ? GL_STENCIL_BUFFER_BIT : 0);
  if (!color_) {
    // Unsized, from blue-first bytes: the driver then picks the blue-first layout windows use.
    color_ = copyMask_ ? texture(GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE) : texture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    return false;
  }
  if (!depth_) {
    depth_ = copyMask_ ? renderbuffer(copyDepth) : texture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    return false;
  }
  gl_.GenFramebuffers(1, &fbo_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (copyMask_)
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER,
                                (copyMask_ & GL_STENCIL_BUFFER_BIT) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, depth_);
  else
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (complete && copyMask_) {
    // A copy the driver refuses is found out now, with one of no pixels: the layer is then
    // made of textures and laid by the shader.
    while (gl_.GetError() != GL_NO_ERROR) {
    }
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(0, 0, 0, 0);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl_.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, copyMask_, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Disable(GL_SCISSOR_TEST);
    if (gl_.GetError() != GL_NO_ERROR) {
      Release();
      copyMask_ = 0;
      copy_ = false;
      depthFormat_ = 0;
      w_ = width;
      h_ = height;
      return false;
    }
  }
  if (!complete) {
    static bool logged = false;
    if (!logged) Log::Error("renderer: no framebuffer for the still scenery; every mesh is drawn every frame");
    logged = true;
    Release();
  }
  return true;
}

bool StillLayer::Begin(Color background) {
  // Last frame's layer stays bound for sampling otherwise: drawing into it then would be a
  // feedback loop (an error in WebGL).
  gl_.ActiveTexture(GL_TEXTURE1);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  GLint viewport[4] = {};
  gl_.GetIntegerv(GL_VIEWPORT, viewport);
  // Whatever the warm-up has not made yet is made now.
  while (!Prepare(viewport[2], viewport[3])) {
  }
  if (!fbo_) {
    drawn_ = false;
    return false;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.ClearColor(background.r, background.g, background.b, 1);
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (copyMask_ & GL_STENCIL_BUFFER_BIT));
  return true;
}

void StillLayer::End() {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  stale_ = false;
}

void StillLayer::Lay(GLuint program, GLint colorUniform, GLint depthUniform, GLuint vao) {
  if (copies()) {
    // The scissor box, if any, bounds the copy as it would the shader's pixels.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.BlitFramebuffer(0, h_, w_, 0, 0, 0, w_, h_, copyMask_, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.DepthFunc(GL_LEQUAL);
    return;
  }
  gl_.UseProgram(program);
  gl_.Uniform1i(colorUniform, 0);
  gl_.Uniform1i(depthUniform, 1);
  gl_.ActiveTexture(GL_TEXTURE1);
  gl_.BindTexture(GL_TEXTURE_2D, depth_);
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, color_);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_ALWAYS);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  gl_.BindVertexArray(vao);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  gl_.DepthFunc(GL_LEQUAL);
}

}  // namespace bistrova::window
