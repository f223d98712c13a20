/*
 * Builds shapes as signed-distance objects, negative inside and positive outside, and paints them
 * into a float RGBA pixel buffer with alpha premultiplied. Combining functions wrap shapes in
 * further shapes, so a drawing is a tree whose distance query runs from the root to the leaves.
 * Filling turns the distance at a pixel centre into coverage, asks the paint for a colour there
 * and blends the two; bounds and slack from the same tree decide which pixels can be skipped.
 * Layers and blur scratch space draw on a per-thread buffer pool. Conversion to 8-bit straight
 * alpha comes last.
 */
#include "content/art/painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bistrova::art {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Len(Vec2 a) { return std::sqrt(Dot(a, a)); }

// The shapes call this with the negated angle to bring a point into their own unrotated axes,
// where the distance formula is simple.
Vec2 RotateVec(Vec2 v, float degrees) {
  const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Projects p onto the line and clamps the position to the segment, so points past an end measure
// to that end. For a=(0,0), b=(10,0), p=(13,4) the raw position is 1.3, clamped to 1, and the
// distance is 5. A segment of zero length has no direction, so it uses position 0 and measures to
// a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float l2 = Dot(ba, ba);
  const float h = l2 > 0 ? Clamp01(Dot(pa, ba) / l2) : 0.0f;
  return Len(pa - ba * h);
}

// Pixel buffers are reused on the same thread: a drawing makes several full-size layers, and
// fresh large allocations cost more in page faults than the drawing itself.
std::vector<std::vector<float>>& Pool() {
  thread_local std::vector<std::vector<float>> pool;
  return pool;
}

// Hands out the first pooled buffer with enough capacity, removing it from the pool so that the
// caller owns it alone. Both paths return exactly n zeros, and callers rely on that: a new canvas
// is transparent, and shadow cells that are never written count as empty.
std::vector<float> TakeBuffer(size_t n) {
  auto& pool = Pool();
  for (size_t i = 0; i < pool.size(); ++i)
    if (pool[i].capacity() >= n) {
      std::vector<float> v = std::move(pool[i]);
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      // Capacity is already at least n, so this clears old contents without a new allocation.
      v.assign(n, 0.0f);
      return v;
    }
  return std::vector<float>(n, 0.0f);
}

// Puts a buffer in the pool of the thread that calls this, which need not be the thread that took
// it. When eight are already held, the buffer is not moved from and the caller's vector frees it
// as usual. Capacity 0 is refused because such an entry would take a slot and serve no real
// request.
void GiveBack(std::vector<float>&& v) {
  constexpr size_t kKept = 8;
  auto& pool = Pool();
  if (v.capacity() == 0 || pool.size() >= kKept) return;
  pool.push_back(std::move(v));
}

// Enough straight pieces for a curve of this control-polygon length to look smooth at
// icon sizes, and no more: every edge costs time at every pixel near the outline.
int CurveSteps(float length) { return std::clamp(static_cast<int>(length / 7.0f), 4, 24); }

Box Grown(Box b, float d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }
Box BoxAround(Vec2 c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
Box BoxOf(const std::vector<Vec2>& pts) {
  // Starts inside out so the first point sets all four sides. With no points it stays inverted,
  // and coordinates must lie within plus or minus 1e9.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 p : pts) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

class CircleShape final : public Shape {
 public:
  CircleShape(Vec2 c, float r) : c_(c), r_(r) {}
  float Distance(Vec2 p) const override { return Len(p - c_) - r_; }
  Box Bounds() const override { return BoxAround(c_, r_, r_); }

 private:
  Vec2 c_;
  float r_;
};

class EllipseShape final : public Shape {
 public:
  EllipseShape(Vec2 c, float rx, float ry, float deg) : c_(c), r_{rx, ry}, deg_(deg) {}
  float Distance(Vec2 p) const override {
    Vec2 q = RotateVec(p - c_, -deg_);
    // Close to the exact distance near the outline, which is all the coverage needs.
    const float k0 = Len({q.x / r_.x, q.y / r_.y});
    const float k1 = Len({q.x / (r_.x * r_.x), q.y / (r_.y * r_.y)});
    // At the centre k1 falls to zero and the division would fail; the nearest outline point there
    // is one smaller radius away.
    if (k1 < 1e-6f) return -std::min(r_.x, r_.y);
    return k0 * (k0 - 1.0f) / k1;
  }
  // The estimate is not a true distance and can change faster than the point moves. Canvas::Fill
  // multiplies a block's half diagonal by this value before judging the whole block from its
  // centre.
  float Slack() const override { return 1.5f; }
  Box Bounds() const override {
    // The larger radius on both axes covers the ellipse at any rotation, at the price of a looser
    // box.
    const float m = std::max(r_.x, r_.y);
    return BoxAround(c_, m, m);
  }

 private:
  Vec2 c_, r_;
  float deg_;
};

class RoundRectShape final : public Shape {
 public:
  RoundRectShape(Vec2 c, Vec2 half, float radius, float deg)
      : c_(c), half_(half), r_(std::min({radius, half.x, half.y})), deg_(deg) {}
  float Distance(Vec2 p) const override {
    Vec2 q = RotateVec(p - c_, -deg_);
    // Folds the point into one quadrant and measures from the corner's rounding centre. With half
    // size (10,6), radius 2 and a point at (11,8), q is (3,4), its length 5, and the distance 3.
    // Inside the inner rectangle both parts are negative, and the larger one gives the depth.
    q = {std::fabs(q.x) - half_.x + r_, std::fabs(q.y) - half_.y + r_};
    const Vec2 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(o) + std::min(std::max(q.x, q.y), 0.0f) - r_;
  }
  Box Bounds() const override {
    // The half diagonal reaches the corners at any angle, so the box needs no trigonometry.
    const float m = Len(half_);
    return BoxAround(c_, m, m);
  }

 private:
  Vec2 c_, half_;
  float r_, deg_;
};

// A line with thickness: the distance to the nearest segment less the half width, which gives
// round joins and ends by itself. Capsule is the two-point case.
class PolylineShape final : public Shape {
 public:
  PolylineShape(std::vector<Vec2> pts, float hw, bool closed) : pts_(std::move(pts)), hw_(hw), closed_(closed) {}
  float Distance(Vec2 p) const override {
    float d = 1e9f;
    const size_t n = pts_.size();
    // A single point has no segment, so it is drawn as a disc of radius hw_.
    if (n == 1) return Len(p - pts_[0]) - hw_;
    for (size_t i = 0; i + 1 < n; ++i) d = std::min(d, SegmentDistance(p, pts_[i], pts_[i + 1]));
    // With two points the closing segment would be the first one again, hence the test for more
    // than two.
    if (closed_ && n > 2) d = std::min(d, SegmentDistance(p, pts_[n - 1], pts_[0]));
    return d - hw_;
  }
  Box Bounds() const override { return Grown(BoxOf(pts_), hw_); }

 private:
  std::vector<Vec2> pts_;
  float hw_;
  bool closed_;
};

class ArcShape final : public Shape {
 public:
  ArcShape(Vec2 c, float r, float hw, float from, float to) : c_(c), r_(r), hw_(hw), from_(from), sweep_(to - from) {
    const float a = from * kDeg2Rad, b = to * kDeg2Rad;
    // The end centres are worked out once here, because Distance needs them for each point outside
    // the sweep.
    capA_ = c + Vec2{std::cos(a), std::sin(a)} * r;
    capB_ = c + Vec2{std::cos(b), std::sin(b)} * r;
  }
  float Distance(Vec2 p) const override {
    const Vec2 v = p - c_;
    // A full turn has no ends, so the angle test is skipped; Ring takes this path.
    if (sweep_ >= 360.0f) return std::fabs(Len(v) - r_) - hw_;
    // Measures the angle from the start of the arc and wraps it into 0 to 360, so arcs across the
    // atan2 seam work. For an arc from 350 to 370, a point at 5 degrees gives -345, wrapped to 15,
    // which lies within the sweep of 20.
    float a = std::atan2(v.y, v.x) * kRad2Deg - from_;
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a <= sweep_) return std::fabs(Len(v) - r_) - hw_;
    return std::min(Len(p - capA_), Len(p - capB_)) - hw_;
  }
  // Covers the whole circle even for a short arc; a loose box costs some block tests but cuts
  // nothing off.
  Box Bounds() const override { return BoxAround(c_, r_ + hw_, r_ + hw_); }

 private:
  Vec2 c_;
  float r_, hw_, from_, sweep_;
  Vec2 capA_, capB_;
};

// Edges are kept as flat arrays so the distance loop runs without branches and vectorises.
class PolygonShape final : public Shape {
 public:
  // Turns each contour into edges stored as start point, direction and inverse squared length,
  // with one index shared by the five arrays. Because j starts at the last point, the closing edge
  // is included and callers need not repeat the first point. An empty contour adds nothing.
  PolygonShape(const std::vector<std::vector<Vec2>>& contours, FillRule rule) : rule_(rule) {
    std::vector<Vec2> all;
    for (const auto& c : contours) {
      all.insert(all.end(), c.begin(), c.end());
      const size_t n = c.size();
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = c[j], ba = c[i] - c[j];
        const float l2 = Dot(ba, ba);
        ax_.push_back(a.x), ay_.push_back(a.y), bx_.push_back(ba.x), by_.push_back(ba.y);
        // A zero here makes a repeated point act as an edge of no length, measured to its start,
        // instead of dividing by zero.
        inv_.push_back(l2 > 0 ? 1.0f / l2 : 0.0f);
      }
    }
    box_ = BoxOf(all);
  }
  float Distance(Vec2 p) const override {
    const size_t n = ax_.size();
    // Squared distances are compared, so only one square root is needed at the end.
    float d2 = 1e18f;
    for (size_t i = 0; i < n; ++i) {
      const float px = p.x - ax_[i], py = p.y - ay_[i];
      float h = (px * bx_[i] + py * by_[i]) * inv_[i];
      h = h < 0 ? 0 : (h > 1 ? 1 : h);
      const float ex = px - bx_[i] * h, ey = py - by_[i] * h;
      const float e2 = ex * ex + ey * ey;
      d2 = e2 < d2 ? e2 : d2;
    }
    int winding = 0, crossings = 0;
    for (size_t i = 0; i < n; ++i) {
      const float y0 = ay_[i], y1 = ay_[i] + by_[i];
      // One end of the edge counts and the other does not, so a ray through a shared vertex is not
      // counted twice. Horizontal edges are neither up nor down and drop out.
      const bool up = y0 <= p.y && y1 > p.y, down = y0 > p.y && y1 <= p.y;
      if (!up && !down) continue;
      const float side = bx_[i] * (p.y - y0) - by_[i] * (p.x - ax_[i]);  // which side of the edge
      // Both tests accept only edges crossed to the right of p. Inside two nested contours of the
      // same direction, winding is 2 or -2 and crossings is 2: NonZero fills the inner area, while
      // the other rule leaves it a hole.
      if (up && side > 0) ++winding, ++crossings;
      if (down && side < 0) --winding, ++crossings;
    }
    const bool inside = rule_ == FillRule::NonZero ? winding != 0 : (crossings & 1) != 0;
    const float d = std::sqrt(d2);
    return inside ? -d : d;
  }
  Box Bounds() const override { return box_; }

 private:
  std::vector<float> ax_, ay_, bx_, by_, inv_;
  FillRule rule_;
  Box box_;
};

// Takes the smallest child distance. Box and slack are gathered once in the constructor, which
// calls each child, so the entries must not be null. Slack is the largest among the children,
// since any of them may supply the distance at a given point.
class UnionShape final : public Shape {
 public:
  explicit UnionShape(std::vector<ShapePtr> s) : s_(std::move(s)) {
    box_ = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& x : s_) {
      slack_ = std::max(slack_, x->Slack());
      const Box b = x->Bounds();
      box_ = {std::min(box_.x0, b.x0), std::min(box_.y0, b.y0), std::max(box_.x1, b.x1), std::max(box_.y1, b.y1)};
    }
  }
  float Distance(Vec2 p) const override {
    float d = 1e9f;
    for (const auto& x : s_) d = std::min(d, x->Distance(p));
    return d;
  }
  Box Bounds() const override { return box_; }
  float Slack() const override { return slack_; }

 private:
  std::vector<ShapePtr> s_;
  Box box_;
  float slack_ = 1.0f;
};

class SmoothUnionShape final : public Shape {
 public:
  SmoothUnionShape(ShapePtr a, ShapePtr b, float k) : a_(std::move(a)), b_(std::move(b)), k_(k) {}
  float Distance(Vec2 p) const override {
    const float da = a_->Distance(p), db = b_->Distance(p);
    // h runs from 0, where b is nearer by k_ or more, to 1, where a is. In between, the last term
    // of the next line pulls the surface outwards to fill the crease.
    const float h = Clamp01(0.5f + 0.5f * (db - da) / k_);
    return LerpF(db, da, h) - k_ * h * (1.0f - h);
  }
  Box Bounds() const override {
    const Box a = a_->Bounds(), b = b_->Bounds();
    // The blend term is greatest at h = 0.5, where it is k_ / 4, so the joined surface can pass
    // the children's boxes by no more than that.
    return Grown({std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)}, k_ * 0.25f);
  }
  // The quadratic blend is a convex mix of the two gradients, so it is no steeper than they are.
  float Slack() const override { return std::max(a_->Slack(), b_->Slack()); }

 private:
  ShapePtr a_, b_;
  float k_;
};

// The larger of two distances keeps only what is inside both shapes. Negating b's distance swaps
// its inside and outside, so the same formula cuts b out of a.
class IntersectShape final : public Shape {
 public:
  IntersectShape(ShapePtr a, ShapePtr b, bool subtract) : a_(std::move(a)), b_(std::move(b)), subtract_(subtract) {}
  float Distance(Vec2 p) const override {
    const float db = b_->Distance(p);
    return std::max(a_->Distance(p), subtract_ ? -db : db);
  }
  Box Bounds() const override {
    const Box a = a_->Bounds();
    // Cutting away can only shrink a, so b's box does not matter here.
    if (subtract_) return a;
    const Box b = b_->Bounds();
    // Boxes that do not meet give an inverted result, with x0 above x1 or y0 above y1.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  }
  float Slack() const override { return std::max(a_->Slack(), b_->Slack()); }

 private:
  ShapePtr a_, b_;
  bool subtract_;
};

class OffsetShape final : public Shape {
 public:
  OffsetShape(ShapePtr a, float d, bool band) : a_(std::move(a)), d_(d), band_(band) {}
  float Distance(Vec2 p) const override {
    const float d = a_->Distance(p);
    // As a band, the shape is everything within d_ of the old outline, on both sides; otherwise
    // the outline moves outwards by d_, or inwards when d_ is negative.
    return band_ ? std::fabs(d) - d_ : d - d_;
  }
  // A negative offset leaves the child's box as it is, which is larger than needed but still
  // encloses the result.
  Box Bounds() const override { return Grown(a_->Bounds(), std::max(d_, 0.0f)); }
  float Slack() const override { return a_->Slack(); }

 private:
  ShapePtr a_;
  float d_;
  bool band_;
};

// Similarity transform: p_world = pivot + R(deg) * (p_local - pivot) * s + move.
class TransformShape final : public Shape {
 public:
  TransformShape(ShapePtr a, Vec2 move, float deg, float s, Vec2 pivot)
      : a_(std::move(a)), move_(move), deg_(deg), s_(s), pivot_(pivot) {}
  float Distance(Vec2 p) const override {
    // Undoes the transform in reverse order: move, then rotation and scale about the pivot. The
    // child's answer is in its own units, so it is multiplied by s_ afterwards. With s_ = 2 and a
    // circle of radius 3 at the pivot, a point 10 away is tested at 5, gives 2, and returns 4,
    // which is 10 - 6.
    const Vec2 q = RotateVec(p - move_ - pivot_, -deg_) / s_ + pivot_;
    return a_->Distance(q) * s_;
  }
  Box Bounds() const override {
    const Box b = a_->Bounds();
    Box r{1e9f, 1e9f, -1e9f, -1e9f};
    // Rotation can make any corner the extreme one, so all four are transformed before taking the
    // minimum and maximum.
    for (Vec2 c : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
      const Vec2 w = pivot_ + RotateVec(c - pivot_, deg_) * s_ + move_;
      r = {std::min(r.x0, w.x), std::min(r.y0, w.y), std::max(r.x1, w.x), std::max(r.y1, w.y)};
    }
    return r;
  }
  float Slack() const override { return a_->Slack(); }

 private:
  ShapePtr a_;
  Vec2 move_;
  float deg_, s_;
  Vec2 pivot_;
};

// Three box passes each way approximate a Gaussian. Outside the canvas counts as empty.
// Both passes walk memory in order: rows with running sums per channel, columns with a
// running sum per column carried down the rows.
void BoxBlur(std::vector<float>& data, int w, int h, int channels, int radius) {
  if (radius < 1) return;
  const float inv = 1.0f / static_cast<float>(2 * radius + 1);
  const size_t stride = static_cast<size_t>(w) * channels;
  std::vector<float> line(stride), sums(stride), src = TakeBuffer(data.size());
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < h; ++y) {
      float* row = &data[static_cast<size_t>(y) * stride];
      for (int c = 0; c < channels; ++c) {
        float sum = 0;
        // Loads the cells to the right of the first pixel. Each step then adds the cell entering
        // the window, writes the mean and drops the cell leaving it, so the cost does not depend
        // on the radius. With radius 1, the row 0 0 1 0 0 becomes 0, 1/3, 1/3, 1/3, 0.
        for (int i = 0; i < radius && i < w; ++i) sum += row[static_cast<size_t>(i) * channels + c];
        for (int i = 0; i < w; ++i) {
          if (i + radius < w) sum += row[static_cast<size_t>(i + radius) * channels + c];
          // The divisor stays the full window width at the borders too, so values fade there as if
          // surrounded by zeros. The result goes to line because row is still needed for the
          // subtraction below.
          line[static_cast<size_t>(i) * channels + c] = sum * inv;
          if (i - radius >= 0) sum -= row[static_cast<size_t>(i - radius) * channels + c];
        }
      }
      std::copy(line.begin(), line.end(), row);
    }
    src.swap(data);  // the rows just blurred become the source; data is rewritten below
    data.resize(src.size());
    std::fill(sums.begin(), sums.end(), 0.0f);
    auto srcRow = [&](int y) { return &src[static_cast<size_t>(y) * stride]; };
    // Same scheme as for the rows, with one running sum for each column and channel.
    for (int y = 0; y < radius && y < h; ++y)
      for (size_t i = 0; i < stride; ++i) sums[i] += srcRow(y)[i];
    for (int y = 0; y < h; ++y) {
      if (y + radius < h)
        for (size_t i = 0; i < stride; ++i) sums[i] += srcRow(y + radius)[i];
      float* out = &data[static_cast<size_t>(y) * stride];
      for (size_t i = 0; i < stride; ++i) out[i] = sums[i] * inv;
      if (y - radius >= 0)
        for (size_t i = 0; i < stride; ++i) sums[i] -= srcRow(y - radius)[i];
    }
  }
  GiveBack(std::move(src));
}

}  // namespace

ShapePtr Circle(Vec2 c, float r) { return std::make_shared<CircleShape>(c, r); }
ShapePtr Ellipse(Vec2 c, float rx, float ry, float degrees) {
  return std::make_shared<EllipseShape>(c, rx, ry, degrees);
}
ShapePtr RoundRect(Vec2 c, Vec2 half, float radius, float degrees) {
  return std::make_shared<RoundRectShape>(c, half, radius, degrees);
}
ShapePtr Capsule(Vec2 a, Vec2 b, float radius) {
  return std::make_shared<PolylineShape>(std::vector<Vec2>{a, b}, radius, false);
}
ShapePtr Polyline(std::vector<Vec2> points, float halfWidth, bool closed) {
  return std::make_shared<PolylineShape>(std::move(points), halfWidth, closed);
}
ShapePtr Ring(Vec2 c, float r, float halfWidth) { return std::make_shared<ArcShape>(c, r, halfWidth, 0.0f, 360.0f); }
ShapePtr Arc(Vec2 c, float r, float halfWidth, float fromDegrees, float toDegrees) {
  return std::make_shared<ArcShape>(c, r, halfWidth, fromDegrees, toDegrees);
}
ShapePtr Polygon(std::vector<Vec2> points, FillRule rule) {
  return std::make_shared<PolygonShape>(std::vector<std::vector<Vec2>>{std::move(points)}, rule);
}
ShapePtr Polygon(std::vector<std::vector<Vec2>> contours, FillRule rule) {
  return std::make_shared<PolygonShape>(std::move(contours), rule);
}
// Places points * 2 corners at equal angles, alternating between the two radii. Five points give
// steps of 36 degrees, with the first tip at the given angle.
ShapePtr Star(Vec2 c, float outer, float inner, int points, float degrees) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (degrees + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kDeg2Rad;
    const float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return Polygon(std::move(pts));
}

ShapePtr Union(std::initializer_list<ShapePtr> shapes) {
  return std::make_shared<UnionShape>(std::vector<ShapePtr>(shapes));
}
ShapePtr Union(std::vector<ShapePtr> shapes) { return std::make_shared<UnionShape>(std::move(shapes)); }
ShapePtr SmoothUnion(ShapePtr a, ShapePtr b, float k) {
  // The floor on k keeps SmoothUnionShape from dividing by zero; k = 0 gives an almost sharp
  // union.
  return std::make_shared<SmoothUnionShape>(std::move(a), std::move(b), std::max(k, 1e-3f));
}
ShapePtr Intersect(ShapePtr a, ShapePtr b) {
  return std::make_shared<IntersectShape>(std::move(a), std::move(b), false);
}
ShapePtr Subtract(ShapePtr a, ShapePtr b) { return std::make_shared<IntersectShape>(std::move(a), std::move(b), true); }
ShapePtr Grow(ShapePtr a, float d) { return std::make_shared<OffsetShape>(std::move(a), d, false); }
ShapePtr Outline(ShapePtr a, float halfWidth) { return std::make_shared<OffsetShape>(std::move(a), halfWidth, true); }
ShapePtr Move(ShapePtr a, Vec2 d) { return std::make_shared<TransformShape>(std::move(a), d, 0.0f, 1.0f, Vec2{}); }
ShapePtr Rotate(ShapePtr a, float degrees, Vec2 pivot) {
  return std::make_shared<TransformShape>(std::move(a), Vec2{}, degrees, 1.0f, pivot);
}
ShapePtr Scale(ShapePtr a, float s, Vec2 pivot) {
  // The floor on s matters because TransformShape divides by it. Zero and negative scales become
  // 0.001 and do not mirror the shape.
  return std::make_shared<TransformShape>(std::move(a), Vec2{}, 0.0f, std::max(s, 1e-3f), pivot);
}

Path& Path::LineTo(Vec2 p) {
  points_.push_back(p);
  return *this;
}
// The curve starts at the last point of the path, so the path must already have one. Counting from
// 1 avoids storing that point twice, and the last step has t exactly 1, so the piece ends on p.
Path& Path::QuadTo(Vec2 c, Vec2 p) {
  const Vec2 a = points_.back();
  const int steps = CurveSteps(Len(c - a) + Len(p - c));
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1 - t;
    points_.push_back(a * (u * u) + c * (2 * u * t) + p * (t * t));
  }
  return *this;
}
// The same method as QuadTo with two control points, and the same need for an existing point.
Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
  const Vec2 a = points_.back();
  const int steps = CurveSteps(Len(c1 - a) + Len(c2 - c1) + Len(p - c2));
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps), u = 1 - t;
    points_.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
  }
  return *this;
}

Paint Paint::Linear(Vec2 from, Vec2 to, Color a, Color b) { return Linear(from, to, {{0, a}, {1, b}}); }
Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  Paint p(Kind::Linear, std::move(stops));
  const Vec2 d = to - from;
  // Dividing the direction by its squared length makes one dot product give t: 0 at from, 1 at to.
  // From (0,0) to (10,0), d_ is (0.1,0) and x = 5 gives 0.5. The floor keeps the division valid
  // when both ends coincide; t is then 0 everywhere.
  const float l2 = std::max(Dot(d, d), 1e-6f);
  p.a_ = from;
  p.d_ = d / l2;
  return p;
}
Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
  return Radial(centre, radius, {{0, inner}, {1, outer}});
}
Paint Paint::Radial(Vec2 centre, float radius, std::vector<Stop> stops) {
  Paint p(Kind::Radial, std::move(stops));
  p.a_ = centre;
  // For this kind only d_.x is used, as the inverse radius, so sampling multiplies instead of
  // dividing.
  p.d_ = {1.0f / std::max(radius, 1e-3f), 0};
  return p;
}

Paint Paint::Sweep(Vec2 centre, float fromDegrees, std::vector<Stop> stops) {
  Paint p(Kind::Sweep, std::move(stops));
  p.a_ = centre;
  // Here d_.x holds the start angle in degrees, not a direction.
  p.d_ = {fromDegrees, 0};
  return p;
}

Paint::Paint(Kind k, std::vector<Stop> stops) : kind_(k), stops_(std::move(stops)) {
  // Sampling reads the first and last stop without checking, so there must be at least one.
  if (stops_.empty()) stops_.push_back({0, Color::Clear()});
  for (Stop& st : stops_) {
    const float a = st.color.a;
    // Colours are multiplied by alpha before any mixing, so a clear stop adds no colour of its own
    // to a gradient. Red at alpha 0.5 is stored as (0.5, 0, 0, 0.5).
    st.color = {st.color.r * a, st.color.g * a, st.color.b * a, a};
  }
}

// Stops must be in ascending order of t. Beyond either end the end colour holds. With stops at 0,
// 0.25 and 1, t = 0.4 lies between the last two and mixes them at 0.2.
Color Paint::Sample(float t) const {
  if (t <= stops_.front().t) return stops_.front().color;
  if (t >= stops_.back().t) return stops_.back().color;
  // The two returns above leave t strictly between the first and last stop, so the search finds a
  // later stop that is never the first, and it - 1 is valid. Two stops need no search.
  const auto it = stops_.size() == 2 ? stops_.begin() + 1
                                     : std::upper_bound(stops_.begin(), stops_.end(), t,
                                                        [](float v, const Stop& s) { return v < s.t; });
  const Stop& s1 = *it;
  const Stop& s0 = *(it - 1);
  const float u = s1.t > s0.t ? (t - s0.t) / (s1.t - s0.t) : 1.0f;
  return LerpColor(s0.color, s1.color, u);
}

Color Paint::Premultiplied(Vec2 p) const {
  switch (kind_) {
    case Kind::Solid:
      return stops_.front().color;
    case Kind::Linear:
      return Sample(Dot(p - a_, d_));
    case Kind::Radial:
      return Sample(Len(p - a_) * d_.x);
    case Kind::Sweep: {
      const Vec2 v = p - a_;
      float deg = std::fmod(std::atan2(v.y, v.x) * kRad2Deg - d_.x, 360.0f);
      if (deg < 0) deg += 360.0f;
      return Sample(deg / 360.0f);
    }
  }
  return stops_.front().color;
}

// Returns straight alpha; clear results leave early because the colour cannot be divided by an
// alpha of zero.
Color Paint::At(Vec2 p) const {
  const Color c = Premultiplied(p);
  if (c.a <= 0) return Color::Clear();
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

Canvas::Canvas(int width, int height, float scale, Vec2 origin)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(scale),
      origin_(origin),
      px_(TakeBuffer(static_cast<size_t>(width_) * height_ * 4)) {}

Canvas::~Canvas() { GiveBack(std::move(px_)); }

Canvas::Canvas(const Canvas& other)
    : width_(other.width_),
      height_(other.height_),
      scale_(other.scale_),
      origin_(other.origin_),
      px_(TakeBuffer(other.px_.size())) {
  std::copy(other.px_.begin(), other.px_.end(), px_.begin());
}

Canvas& Canvas::operator=(const Canvas& other) {
  if (this != &other) {
    width_ = other.width_, height_ = other.height_, scale_ = other.scale_, origin_ = other.origin_;
    px_ = other.px_;
  }
  return *this;
}

// Changes only how later drawing maps design units to pixels; what is already painted stays where
// it is.
void Canvas::SetView(float scale, Vec2 origin) {
  scale_ = scale;
  origin_ = origin;
}

Canvas Canvas::Layer() const { return Canvas(width_, height_, scale_, origin_); }

// c is premultiplied, so its colour is scaled by coverage alone. Opaque red at coverage 0.25 over
// opaque blue gives (0.25, 0, 0.75, 1).
void Canvas::Blend1(float* d, const Color& c, float coverage, Blend blend) {
  const float sa = c.a * coverage;
  if (sa <= 0) return;
  const float k = 1 - sa;
  switch (blend) {
    case Blend::Over:
      d[0] = c.r * coverage + d[0] * k, d[1] = c.g * coverage + d[1] * k;
      d[2] = c.b * coverage + d[2] * k, d[3] = sa + d[3] * k;
      break;
    case Blend::Atop: {
      // The source is weighted by the alpha already present, and d[3] is left alone, so paint
      // shows only where something was drawn and the silhouette keeps its edge.
      const float da = d[3] * coverage;
      d[0] = c.r * da + d[0] * k, d[1] = c.g * da + d[1] * k, d[2] = c.b * da + d[2] * k;
      break;
    }
    case Blend::Erase:
      // Only the paint's alpha counts here; its colour has no effect.
      for (int i = 0; i < 4; ++i) d[i] *= k;
      break;
  }
}

// Paints a shape given in design units. The edge ramp is one pixel wide plus the feather and is
// centred on the outline, so feathering spreads equally inwards and outwards. A feather of 2 at
// scale 3 makes it 7 pixels wide. The shape's Bounds must enclose it, because nothing beyond the
// padded box is visited.
void Canvas::Fill(const ShapePtr& shape, const Paint& paint, float feather, Blend blend) {
  if (!shape) return;
  const float widthPx = 1.0f + std::max(feather, 0.0f) * scale_;
  const bool soft = feather > 0;
  const Box b = shape->Bounds();
  const float pad = widthPx + 1.0f;
  // The padding leaves room for the outer half of the ramp and for rounding. x1 and y1 are
  // exclusive.
  const int x0 = std::max(0, static_cast<int>(std::floor(origin_.x + b.x0 * scale_ - pad)));
  const int y0 = std::max(0, static_cast<int>(std::floor(origin_.y + b.y0 * scale_ - pad)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(origin_.x + b.x1 * scale_ + pad)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(origin_.y + b.y1 * scale_ + pad)));
  const float inv = 1.0f / scale_;
  auto design = [&](float x, float y) { return Vec2{(x - origin_.x) * inv, (y - origin_.y) * inv}; };
  auto coverage = [&](float dpx) {
    // Coverage is 0.5 on the outline, and reaches 1 and 0 half a ramp to either side. Feathered
    // edges are then eased with a smooth curve so the ramp has no visible kinks.
    float t = Clamp01(0.5f - dpx / widthPx);
    return soft ? t * t * (3 - 2 * t) : t;
  };
  const Color solid = paint.Premultiplied({});
  auto shade = [&](int x, int y, float cov) {
    const Vec2 q = design(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    Blend1(At(x, y), paint.solid() ? solid : paint.Premultiplied(q), cov, blend);
  };
  // With these three conditions, full coverage simply replaces the pixel, so solid blocks can be
  // written without blending.
  const bool opaqueOver = paint.solid() && solid.a >= 1.0f && blend == Blend::Over;
  const float slack = shape->Slack();
  // Quadtree over the box: a block whose centre lies far enough from the outline is wholly
  // outside (skipped) or inside (filled); only blocks on the outline are split down to pixels.
  auto block = [&](auto& self, int bx0, int by0, int size) -> void {
    // Blocks are clipped to the box, but the split below uses the nominal size; a quarter that
    // starts outside the box ends at the next line.
    const int bx1 = std::min(bx0 + size, x1), by1 = std::min(by0 + size, y1);
    if (bx0 >= bx1 || by0 >= by1) return;
    if (size <= 2) {
      for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x) {
          const Vec2 q = design(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          const float cov = coverage(shape->Distance(q) * scale_);
          if (cov > 0) shade(x, y, cov);
        }
      return;
    }
    const float cx = 0.5f * static_cast<float>(bx0 + bx1), cy = 0.5f * static_cast<float>(by0 + by1);
    const float half = 0.5f * Len({static_cast<float>(bx1 - bx0), static_cast<float>(by1 - by0)});
    const float dc = shape->Distance(design(cx, cy)) * scale_;
    // The furthest any pixel of the block can differ from its centre, plus half the ramp and a
    // small margin. A full 32-pixel block with slack 1 and no feather has a half diagonal of about
    // 22.6 and a reach of about 23.4. A shape that reports too little slack would lose pixels or
    // gain filled ones.
    const float reach = half * slack + widthPx * 0.5f + 0.25f;
    if (dc > reach) return;
    if (dc < -reach) {
      for (int y = by0; y < by1; ++y) {
        if (opaqueOver) {
          for (int x = bx0; x < bx1; ++x) {
            float* d = At(x, y);
            d[0] = solid.r, d[1] = solid.g, d[2] = solid.b, d[3] = 1.0f;
          }
        } else {
          for (int x = bx0; x < bx1; ++x) shade(x, y, 1.0f);
        }
      }
      return;
    }
    const int h = size / 2;
    // The lambda receives itself as an argument because it cannot refer to its own name while
    // being defined.
    self(self, bx0, by0, h);
    self(self, bx0 + h, by0, h);
    self(self, bx0, by0 + h, h);
    self(self, bx0 + h, by0 + h, h);
  };
  // A power of two, so that repeated halving reaches 2 without leaving gaps between quarters.
  constexpr int kBlock = 32;
  for (int by = y0; by < y1; by += kBlock)
    for (int bx = x0; bx < x1; bx += kBlock) block(block, bx, by, kBlock);
}

void Canvas::Stroke(const ShapePtr& shape, float width, const Paint& paint, Blend blend) {
  Fill(Outline(shape, width * 0.5f), paint, 0, blend);
}

// Combines pixel by pixel and ignores both views, so the layer should share this canvas's scale
// and origin, as one made by Layer() does. A layer of another size is not drawn.
void Canvas::Draw(const Canvas& layer, float opacity, Blend blend) {
  if (layer.width_ != width_ || layer.height_ != height_) return;
  const size_t n = px_.size();
  for (size_t i = 0; i < n; i += 4) {
    const float* s = &layer.px_[i];
    float* d = &px_[i];
    const float sa = s[3] * opacity;
    if (sa <= 0) continue;
    switch (blend) {
      case Blend::Over:
        for (int c = 0; c < 4; ++c) d[c] = s[c] * opacity + d[c] * (1 - sa);
        break;
      case Blend::Atop:
        for (int c = 0; c < 3; ++c) d[c] = s[c] * opacity * d[3] + d[c] * (1 - sa);
        break;
      case Blend::Erase:
        for (int c = 0; c < 4; ++c) d[c] *= 1 - sa;
        break;
    }
  }
}

// Tints the blurred alpha of the layer and blends it over this canvas; the layer's own colours are
// not used. Call it before drawing the layer itself so that the shadow lies beneath. Offset and
// blur are in design units, and the offset is rounded to whole pixels.
void Canvas::Shadow(const Canvas& layer, Vec2 offset, float blur, Color color) {
  if (layer.width_ != width_ || layer.height_ != height_) return;
  const int ox = static_cast<int>(std::lround(offset.x * scale_));
  const int oy = static_cast<int>(std::lround(offset.y * scale_));
  const int radius = static_cast<int>(std::lround(blur * scale_ * 0.6f));
  // Work only on the box the shadow can reach: the layer's drawn pixels, moved and spread.
  int cx0 = width_, cy0 = height_, cx1 = -1, cy1 = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (layer.At(x, y)[3] > 0)
        cx0 = std::min(cx0, x), cx1 = std::max(cx1, x), cy0 = std::min(cy0, y), cy1 = std::max(cy1, y);
  // No drawn pixel was found, so there is nothing to cast a shadow.
  if (cx1 < 0) return;
  // Each of the three blur passes spreads by one radius. A blur of 4 at scale 2 gives radius 5 and
  // a spread of 16.
  const int spread = 3 * radius + 1;
  // Unlike in Fill, x1 and y1 are inclusive here, hence the + 1 in the sizes below.
  const int x0 = std::max(0, cx0 + ox - spread), x1 = std::min(width_ - 1, cx1 + ox + spread);
  const int y0 = std::max(0, cy0 + oy - spread), y1 = std::min(height_ - 1, cy1 + oy + spread);
  if (x0 > x1 || y0 > y1) return;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<float> a = TakeBuffer(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const int sy = y0 + y - oy;
    // Cells whose source lies off the layer keep the zero that TakeBuffer put there.
    if (sy < 0 || sy >= height_) continue;
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x - ox;
      if (sx >= 0 && sx < width_) a[static_cast<size_t>(y) * w + x] = layer.At(sx, sy)[3];
    }
  }
  BoxBlur(a, w, h, 1, radius);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float sa = color.a * a[static_cast<size_t>(y) * w + x];
      if (sa <= 0) continue;
      float* d = At(x0 + x, y0 + y);
      const float k = 1 - sa;
      // color is straight alpha, so it is multiplied by sa here, unlike the premultiplied colours
      // in Blend1.
      d[0] = color.r * sa + d[0] * k, d[1] = color.g * sa + d[1] * k;
      d[2] = color.b * sa + d[2] * k, d[3] = sa + d[3] * k;
    }
  GiveBack(std::move(a));
}

Color Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const float* p = At(x, y);
  if (p[3] <= 0) return Color::Clear();
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Divides the alpha back out, since the sprite stores straight alpha in 8 bits, and rounds to the
// nearest step: 0.5 becomes 128. A second pass then colours the clear pixels that border the
// shape.
SpritePtr Canvas::ToSprite(std::string name, Vec4 border) const {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->width = width_;
  s->height = height_;
  s->border = border;
  s->rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  auto to8 = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  for (size_t i = 0; i < px_.size(); i += 4) {
    const float a = px_[i + 3];
    if (a <= 0) continue;  // already zero
    const float k = 1.0f / a;
    uint8_t* d = &s->rgba[i];
    d[0] = to8(px_[i] * k), d[1] = to8(px_[i + 1] * k), d[2] = to8(px_[i + 2] * k), d[3] = to8(a);
  }
  // Give fully transparent pixels next to the shape its colour, so filtering a straight-alpha
  // texture does not pull a dark fringe in from the empty pixels.
  std::vector<uint8_t> src = s->rgba;
  const int w = width_, h = height_;
  auto alphaAt = [&](int x, int y) { return src[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* d = &s->rgba[(static_cast<size_t>(y) * w + x) * 4];
      if (d[3] != 0) continue;
      const int xa = std::max(x - 1, 0), xb = std::min(x + 1, w - 1);
      const int ya = std::max(y - 1, 0), yb = std::min(y + 1, h - 1);
      // Most clear pixels are far from the shape: a quick look at the row above and below.
      if (!alphaAt(xa, ya) && !alphaAt(xb, ya) && !alphaAt(xa, yb) && !alphaAt(xb, yb) && !alphaAt(x, ya) &&
          !alphaAt(x, yb) && !alphaAt(xa, y) && !alphaAt(xb, y))
        continue;
      // The neighbour test above guarantees at least one visible pixel, so n is not zero below.
      // Adding n / 2 rounds the mean: a sum of 301 over 2 pixels gives 151. Alpha stays 0, so the
      // pixel remains invisible.
      int sum[3] = {0, 0, 0}, n = 0;
      for (int sy = ya; sy <= yb; ++sy)
        for (int sx = xa; sx <= xb; ++sx) {
          const uint8_t* o = &src[(static_cast<size_t>(sy) * w + sx) * 4];
          if (o[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += o[c];
          ++n;
        }
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  return s;
}

// Swapping with an empty vector releases the pooled buffers and the list's own storage, which
// clear() would keep. It affects only the calling thread's pool; buffers held by live canvases are
// untouched and may enter the pool later.
void ReleaseBufferPool() { std::vector<std::vector<float>>().swap(Pool()); }

}  // namespace bistrova::art
