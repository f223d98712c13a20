/*
 * Turns closed outlines in (radius, height) into triangle meshes by sweeping them round the y
 * axis, and keeps finished meshes under a string key. The outline functions supply the points;
 * Lathe orients them, lays a strip of quads along the edges and closes the ends with flat fans.
 * Builder collects the vertices and indices and takes the winding of a triangle from its vertex
 * normals, so those have to be in place first. The cache is the one state that outlives a call,
 * and a mutex guards it.
 */
#include "content/food/food_meshes.h"

#include <cmath>
#include <map>
#include <mutex>

namespace bistrova::content::food {

namespace {

class Builder {
 public:
  explicit Builder(Mesh& mesh) : mesh_(mesh) {}

  uint32_t Vertex(Vec3 p, Vec3 n) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n.Normalized());
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
  }

  // Wound so that it faces the way its vertex normals point; slivers are dropped.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh_.positions;
    const Vec3 face = Cross(p[b] - p[a], p[c] - p[a]);
    // Quads that touch the axis have two corners in one place, so one of their two triangles has
    // no area and ends here.
    if (face.SqrLength() < 1e-20f) return;
    const auto& n = mesh_.normals;
    if (Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

 private:
  Mesh& mesh_;
};

// Shoelace formula: positive for a counter-clockwise outline. The unit square from (0,0) by way of
// (1,0) sums to 2 and gives 1.
float SignedArea(const std::vector<Vec2>& o) {
  float a = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const Vec2 p = o[i], q = o[(i + 1) % o.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

Vec2 Normalized(Vec2 v) {
  const float l = v.Length();
  // Two equal neighbouring points give an edge of length 0; it gets a zero normal instead of a
  // division by zero.
  return l > 1e-12f ? v / l : Vec2{};
}

}  // namespace

Sweep HalfSweep(int side, int segments) {
  Sweep s;
  s.fromDeg = side < 0 ? 90.0f : -90.0f;
  s.toDeg = side < 0 ? 270.0f : 90.0f;
  s.segments = segments;
  return s;
}

MeshPtr Lathe(const std::vector<Vec2>& input, const Sweep& sweep) {
  auto mesh = std::make_shared<Mesh>();
  if (input.size() < 3) return mesh;
  std::vector<Vec2> outline = input;
  // Counter-clockwise in (radius, height): the outward side of an edge is on its right.
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  const size_t m = outline.size();
  const int n = std::max(1, sweep.segments);
  Builder b(*mesh);

  auto angle = [&](int k) { return (sweep.fromDeg + (sweep.toDeg - sweep.fromDeg) * k / n) * kDeg2Rad; };
  // The factor sees the sweep's own angles, so the halves meet at the cut only if edge gives the
  // same value at -90 and 270 degrees.
  auto factor = [&](float radians) { return sweep.edge ? sweep.edge(radians * kRad2Deg) : 1.0f; };
  auto place = [&](Vec2 p, float a) {
    const float r = p.x * factor(a);
    return Vec3{r * sweep.stretch.x * std::cos(a), p.y, r * sweep.stretch.y * std::sin(a)};
  };
  auto turn = [&](Vec2 n2, float a) {
    // Normals are divided by the stretch where positions are multiplied by it, which keeps them
    // perpendicular to an oval wall. Neither stretch may be 0.
    return Vec3{n2.x * std::cos(a) / sweep.stretch.x, n2.y, n2.x * std::sin(a) / sweep.stretch.y};
  };

  std::vector<Vec2> edgeNormal(m);
  std::vector<bool> onAxis(m);
  for (size_t i = 0; i < m; ++i) {
    const Vec2 p = outline[i], q = outline[(i + 1) % m];
    const Vec2 d = q - p;
    edgeNormal[i] = Normalized({d.y, -d.x});
    onAxis[i] = std::fabs(p.x) < 1e-6f && std::fabs(q.x) < 1e-6f;
  }
  const float creaseCos = std::cos(sweep.creaseDeg * kDeg2Rad);
  // The normal an edge uses at its start (end = false) or end point: shared with the
  // neighbouring edge where the outline bends gently.
  auto pointNormal = [&](size_t e, bool end) {
    const size_t other = end ? (e + 1) % m : (e + m - 1) % m;
    const Vec2 a = edgeNormal[e], c = edgeNormal[other];
    // With the default crease of 40 degrees the limit is a cosine of 0.766. A 45 degree bevel
    // gives 0.707 and stays hard.
    if (onAxis[other] || a.x * c.x + a.y * c.y < creaseCos) return a;
    return Normalized(a + c);
  };

  for (size_t e = 0; e < m; ++e) {
    if (onAxis[e]) continue;
    const Vec2 p = outline[e], q = outline[(e + 1) % m];
    const Vec2 np = pointNormal(e, false), nq = pointNormal(e, true);
    uint32_t first = 0;
    for (int k = 0; k <= n; ++k) {
      const float a = angle(k);
      // Vertices go in as pairs, p at first + 2k and q right after it, which the quad indices
      // below rely on.
      const uint32_t v = b.Vertex(place(p, a), turn(np, a));
      b.Vertex(place(q, a), turn(nq, a));
      if (k == 0) first = v;
    }
    for (int k = 0; k < n; ++k) {
      const uint32_t i0 = first + static_cast<uint32_t>(2 * k);
      b.Triangle(i0, i0 + 2, i0 + 3);
      b.Triangle(i0, i0 + 3, i0 + 1);
    }
  }

  if (sweep.ends) {
    Vec2 centre{};
    for (const Vec2& p : outline) centre = centre + p;
    centre = centre / static_cast<float>(m);
    for (int end = 0; end < 2; ++end) {
      const float a = end == 0 ? angle(0) : angle(n);
      // Out of the sweep: against the turning direction at its start, with it at its end.
      const float s = end == 0 ? -1.0f : 1.0f;
      // Perpendicular to the stretched radius at this angle. At -90 degrees with s = -1 it points
      // to -x, out of the half at x >= 0.
      const Vec3 normal{-std::sin(a) * sweep.stretch.y * s, 0, std::cos(a) * sweep.stretch.x * s};
      const uint32_t c = b.Vertex(place(centre, a), normal);
      const uint32_t first = static_cast<uint32_t>(mesh->positions.size());
      for (const Vec2& p : outline) b.Vertex(place(p, a), normal);
      for (size_t i = 0; i < m; ++i)
        b.Triangle(c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % m));
    }
  }
  return mesh;
}

std::vector<Vec2> SlabOutline(float radius, float thickness, float bevel) {
  // The limit keeps the bevels at top and bottom from crossing: thickness 0.01 with bevel 0.008
  // gives 0.005.
  const float b = std::min({bevel, radius * 0.5f, thickness * 0.5f});
  return {{0, 0}, {radius - b, 0}, {radius, b}, {radius, thickness - b}, {radius - b, thickness}, {0, thickness}};
}

std::vector<Vec2> RingOutline(float inner, float outer, float thickness) {
  const float b = std::min((outer - inner) * 0.3f, thickness * 0.3f);
  return {{inner + b, 0},         {outer - b, 0},         {outer, b}, {outer, thickness - b}, {outer - b, thickness},
          {inner + b, thickness}, {inner, thickness - b}, {inner, b}};
}

std::vector<Vec2> DomeOutline(float radius, float height, int steps) {
  std::vector<Vec2> o{{0, 0}};
  for (int i = 0; i <= steps; ++i) {
    const float t = (kPi / 2) * static_cast<float>(i) / static_cast<float>(steps);
    o.push_back({radius * std::cos(t), height * std::sin(t)});
  }
  // The cosine of a rounded quarter turn is not exactly 0; this puts the tip on the axis.
  o.back().x = 0;
  return o;
}

MeshPtr CachedMesh(const std::string& key, const std::function<MeshPtr()>& build) {
  static std::mutex lock;
  static std::map<std::string, MeshPtr, std::less<>> made;
  std::lock_guard<std::mutex> hold(lock);
  // The key alone picks the mesh, so it has to differ wherever the shape does. The lock is held
  // during build, which therefore must not call CachedMesh itself.
  MeshPtr& mesh = made[key];
  if (!mesh) mesh = build();
  return mesh;
}

}  // namespace bistrova::content::food
