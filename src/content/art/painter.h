#pragma once
// A small vector painter for the game's procedural sprites. Shapes are signed-distance
// functions in design units (x right, y down, angles in degrees clockwise from +x); a canvas
// fills them with antialiased coverage into premultiplied float pixels and hands the result
// over as a straight-alpha RGBA8 sprite.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sprite.h"

namespace bistrova::art {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Shape {
 public:
  virtual ~Shape() = default;
  // Signed distance to the outline, negative inside. Between two points it changes by at
  // most Slack() times their distance, so whole blocks far from the outline can be skipped
  // or filled at once.
  virtual float Distance(Vec2 p) const = 0;
  virtual Box Bounds() const = 0;
  virtual float Slack() const { return 1.0f; }
};
using ShapePtr = std::shared_ptr<const Shape>;

enum class FillRule { NonZero, EvenOdd };

ShapePtr Circle(Vec2 c, float r);
ShapePtr Ellipse(Vec2 c, float rx, float ry, float degrees = 0);
// Centre, half size, corner radius.
ShapePtr RoundRect(Vec2 c, Vec2 half, float radius, float degrees = 0);
ShapePtr Capsule(Vec2 a, Vec2 b, float radius);
// A thick line through the points with round joins and caps.
ShapePtr Polyline(std::vector<Vec2> points, float halfWidth, bool closed = false);
ShapePtr Ring(Vec2 c, float r, float halfWidth);
// Part of a ring from one angle to another (clockwise), with round caps.
ShapePtr Arc(Vec2 c, float r, float halfWidth, float fromDegrees, float toDegrees);
ShapePtr Polygon(std::vector<Vec2> points, FillRule rule = FillRule::NonZero);
ShapePtr Polygon(std::vector<std::vector<Vec2>> contours, FillRule rule);
ShapePtr Star(Vec2 c, float outer, float inner, int points, float degrees = -90);

ShapePtr Union(std::initializer_list<ShapePtr> shapes);
ShapePtr Union(std::vector<ShapePtr> shapes);
ShapePtr SmoothUnion(ShapePtr a, ShapePtr b, float k);
ShapePtr Intersect(ShapePtr a, ShapePtr b);
ShapePtr Subtract(ShapePtr a, ShapePtr b);
// Positive grows the shape (and rounds its corners), negative shrinks it.
ShapePtr Grow(ShapePtr a, float d);
// A band of the given half width centred on the outline.
ShapePtr Outline(ShapePtr a, float halfWidth);
ShapePtr Move(ShapePtr a, Vec2 d);
ShapePtr Rotate(ShapePtr a, float degrees, Vec2 pivot);
ShapePtr Scale(ShapePtr a, float s, Vec2 pivot);

// Flattens lines and Bezier curves into a point list for Polygon or Polyline.
class Path {
 public:
  explicit Path(Vec2 start) { points_.push_back(start); }
  Path& LineTo(Vec2 p);
  Path& QuadTo(Vec2 c, Vec2 p);
  Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
  const std::vector<Vec2>& points() const { return points_; }

 private:
  std::vector<Vec2> points_;
};

// Colour of a fill: solid, or a gradient along a line or out from a centre. Colours are
// straight alpha.
class Paint {
 public:
  struct Stop {
    float t;
    Color color;
  };
  Paint(Color c) : Paint(Kind::Solid, {{0, c}}) {}  // NOLINT: a colour is a paint
  static Paint Linear(Vec2 from, Vec2 to, Color a, Color b);
  static Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
  static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
  static Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops);
  // Around a centre, clockwise from an angle: t runs 0..1 over a full turn.
  static Paint Sweep(Vec2 centre, float fromDegrees, std::vector<Stop> stops);
  Color At(Vec2 p) const;
  // The same colour with its channels multiplied by its alpha, as the canvas stores it.
  Color Premultiplied(Vec2 p) const;
  bool solid() const { return kind_ == Kind::Solid; }

 private:
  enum class Kind { Solid, Linear, Radial, Sweep };
  Paint(Kind k, std::vector<Stop> stops);
  Color Sample(float t) const;
  Kind kind_;
  std::vector<Stop> stops_;  // premultiplied, so stops mix without darkening
  Vec2 a_{}, d_{};           // linear: start, direction / length^2; radial: centre, (1/r, 0); sweep: centre,
                             // (from, 0)
};

// Over: paint on top. Atop: paint only where the canvas already has coverage, keeping its
// alpha (shading clipped to what is drawn). Erase: punch the shape out.
enum class Blend { Over, Atop, Erase };

class Canvas {
 public:
  // scale = pixels per design unit; design point q lands on pixel origin + q * scale.
  Canvas(int width, int height, float scale = 1, Vec2 origin = {});
  ~Canvas();
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas& other);
  Canvas(Canvas&& other) noexcept = default;
  Canvas& operator=(Canvas&& other) noexcept = default;
  int width() const { return width_; }
  int height() const { return height_; }
  float scale() const { return scale_; }
  void SetView(float scale, Vec2 origin = {});
  // An empty canvas of the same size and view.
  Canvas Layer() const;

  // feather: extra edge softness in design units (0 = a crisp one-pixel antialiased edge).
  void Fill(const ShapePtr& shape, const Paint& paint, float feather = 0, Blend blend = Blend::Over);
  void Stroke(const ShapePtr& shape, float width, const Paint& paint, Blend blend = Blend::Over);
  // Composites another canvas of the same size on this one.
  void Draw(const Canvas& layer, float opacity = 1, Blend blend = Blend::Over);
  // A blurred, tinted copy of the layer's coverage, offset in design units: a soft shadow
  // or glow. Draw it before the layer itself.
  void Shadow(const Canvas& layer, Vec2 offset, float blur, Color color);

  Color Pixel(int x, int y) const;  // straight alpha
  SpritePtr ToSprite(std::string name, Vec4 border = {}) const;

 private:
  float* At(int x, int y) { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const float* At(int x, int y) const { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  static void Blend1(float* d, const Color& premultiplied, float coverage, Blend blend);

  int width_, height_;
  float scale_;
  Vec2 origin_;
  std::vector<float> px_;  // premultiplied RGBA
};

// Lets go of the pixel buffers this thread keeps for reuse between drawings (a few MB once a
// batch of pictures is done).
void ReleaseBufferPool();

}  // namespace bistrova::art
