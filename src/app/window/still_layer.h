#pragma once
// The still scenery, drawn once into a colour and depth layer and laid back every frame while
// neither it nor the camera moves: a frame then shades one texel per pixel for it, and draws
// only what moves. A mesh counts as still once it has kept its place, shape and material for
// half a second. A mesh of the layer that changes or goes, or a change to the camera, the
// light or the size, draws the layer anew; meshes that come to rest join it at most every
// half second, together. Without any still mesh there is no layer. Needs the current GL
// context (GL 3.3 or ES 3.0: depth textures, gl_FragDepth).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/window/draw_list.h"
#include "app/window/gl_api.h"

namespace bistrova::window {

class StillLayer {
 public:
  static constexpr int kSettleFrames = 30;

  // copy: the layer may be copied onto the window's framebuffer when their formats allow
  // (desktop GL); else, and in GL ES, it is laid by a shader that samples it.
  explicit StillLayer(const gl::Api& api, bool copy = false) : gl_(api), copy_(copy) {}
  ~StillLayer();
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;

  // Looks at this frame's opaque meshes: marks which are still (still(i) for the i-th) and
  // tells whether the layer can be used (kept or drawn anew); false while the view moves.
  bool Update(const std::vector<const MeshItem*>& opaque, const Mat4& viewProjection, const LightSetup& light,
              int width, int height);
  bool still(size_t i) const { return still_[i]; }
  // The layer must be drawn (again) before it is laid: Begin() binds it as the target (and
  // unbinds the textures of units 0 and 1).
  bool stale() const { return stale_; }
  bool Begin(Color background);
  // One step of making the layer's textures for width x height ahead of its first use (each
  // is a whole-window allocation); true once it is ready, or cannot be made.
  bool Prepare(int width, int height);
  // The layer's framebuffer once prepared (0 before, or when it cannot be made).
  GLuint target() const { return fbo_; }
  void End();
  // Lays the layer over the window's framebuffer, depth included; program: the layer shader.
  // A copied layer replaces every pixel and needs no clear before it (see copies()).
  void Lay(GLuint program, GLint colorUniform, GLint depthUniform, GLuint vao);
  // The layer is a copy of memory to memory, not a shaded picture: a software driver moves
  // a window's pixels several times faster so.
  bool copies() const { return fbo_ && copyMask_ != 0; }
  // A copied layer is drawn upside down (its first row is the window's top row): the
  // window's framebuffer keeps its rows top first, so the copy then moves whole rows as they
  // lie in memory, instead of a driver shading each pixel to turn them.
  bool upsideDown() const { return copies(); }
  // What the layer holds is not whole (a mesh was still being built): drawn anew next frame.
  void Invalidate() { drawn_ = false; }
  // The context was lost: the old names are forgotten and the layer drawn anew.
  void Forget();

 private:
  struct Seen {
    uint64_t look = 0;  // place, shape and material
    int stillFrames = 0;
    long frame = 0;
    bool inLayer = false;  // drawn into the layer as it is
  };
  void Release();

  const gl::Api& gl_;
  std::unordered_map<const MeshRenderer*, Seen> seen_;
  std::vector<bool> still_;
  long frame_ = 0;
  uint64_t view_ = 0;
  int viewStill_ = 0;
  std::vector<Seen*> seenNow_;  // this frame's opaque meshes, in order
  bool drawn_ = false;          // the layer holds its meshes as they are
  int inLayer_ = 0;             // how many
  long drawnAt_ = 0;            // the frame it was last drawn for
  bool stale_ = true;
  // The window's depth and stencil format, found at the first Prepare; 0: not copied.
  GLenum CopyFormat();

  bool copy_;
  bool formatKnown_ = false;
  GLenum depthFormat_ = 0;  // the window's, for a copied layer
  GLbitfield copyMask_ = 0;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;  // textures, or renderbuffers when copied
  int w_ = 0, h_ = 0;
};

}  // namespace bistrova::window
