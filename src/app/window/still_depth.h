#pragma once
// The still layer's depth, kept on the CPU as the farthest depth in each block of pixels. A
// moving mesh whose bounds lie behind the still scenery in every block they cover would only
// fail the depth test pixel by pixel (customers' legs and shoes behind the counter): it is
// left out before any of its vertices is moved or sent. Read back once each time the layer
// is drawn anew.
#include <vector>

#include "app/window/gl_api.h"
#include "platform/math.h"

namespace bistrova::window {

class StillDepth {
 public:
  static constexpr int kBlock = 16;  // pixels a side

  // Reads on in the depth of the framebuffer bound for reading (desktop GL: GL ES cannot read
  // depth back), strips of rows up to about maxPixels a call: a driver converts each value,
  // and a whole 1080 x 1920 layer at once would lengthen its frame by several ms. Nothing is
  // hidden until every row is in; on a GL error nothing ever is, until Clear.
  // upsideDown: the framebuffer holds the picture with its top row first.
  void ReadSome(const gl::Api& gl, int width, int height, int maxPixels, bool upsideDown = false);
  // Read in parts: Start, the strips of rows (bottom row first, from row y, a multiple of
  // kBlock), and Done once every row is in.
  void Start(int width, int height);
  void AddRows(const float* depth, int y, int rows);
  void Done() { ready_ = tried_ = true; }
  // The layer was drawn anew: its depth is to be read again.
  void Clear() {
    ready_ = tried_ = false;
    nextRow_ = -1;
  }
  bool ready() const { return ready_; }
  bool tried() const { return tried_; }  // read whole, or failed

  // Where a sphere (world space) stands against the still depth: wholly behind it wherever it
  // could show, partly (some of its triangles may be hidden), or shown: nothing of it is
  // known to be hidden (also when nothing was read).
  enum class Cover { Hidden, Partly, Shown };
  Cover Test(const Mat4& viewProjection, Vec3 centre, float radius) const;
  bool Hides(const Mat4& viewProjection, Vec3 centre, float radius) const {
    return Test(viewProjection, centre, radius) == Cover::Hidden;
  }
  // Whether a triangle, its corners in clip space, is hidden wherever it could show.
  bool HidesTriangle(const Vec4 clip[3]) const;

 private:
  // The box in normalised device coordinates, nearest and farthest window depth.
  Cover TestBox(float x0, float y0, float x1, float y1, float nearest, float farthest) const;

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  // Window depth 0..1 of the still scenery in each block, bottom row first.
  std::vector<float> farthest_, nearest_;
  std::vector<float> strip_;
  int nextRow_ = -1;  // the next row ReadSome reads; -1 before it starts
  bool ready_ = false, tried_ = false;
};

}  // namespace bistrova::window
