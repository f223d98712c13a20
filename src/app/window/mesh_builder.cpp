/*
 * Generates vertex and index arrays for the procedural shapes and for content-made meshes.
 * BuildShape rejects bad sizes, clamps the segment count and hands a Builder to one generator,
 * which adds vertices first and then joins them by index. The Builder orients each triangle by its
 * vertex normals, so a generator must supply outward normals but may list corners either way
 * round. BuildCustom bypasses the Builder and keeps the winding it is given.
 */
#include "app/window/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace bistrova::window {
namespace {

class Builder {
 public:
  explicit Builder(MeshData& out) : out_(out) {}

  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv = {}, float decal = 0) {
    out_.vertices.push_back({p, n.Normalized(), uv, Color::White(), decal});
    return static_cast<uint32_t>(out_.vertices.size() - 1);
  }

  // Orients the triangle by its vertex normals, so every generator can list corners in
  // whichever order is natural for it. Degenerate triangles are skipped.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = out_.vertices;
    Vec3 face = Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // Flat sizes rely on this: a box with size.y = 0 has four collapsed sides, which vanish here
    // and leave its top and bottom.
    if (face.SqrLength() < 1e-18f) return;
    Vec3 n = v[a].normal + v[b].normal + v[c].normal;
    if (Dot(face, n) < 0) std::swap(b, c);
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }

  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Splits along the a-c diagonal, so the corners must run around the outline, not zigzag.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // rows x cols grid of vertices laid out row by row, joined into quads.
  void Grid(uint32_t first, int rows, int cols) {
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c + 1 < cols; ++c) {
        // With 5 columns, r = 1 and c = 2 give first + 7, and the quad joins offsets 7, 8, 13 and
        // 12. The vertices must therefore be contiguous from first.
        uint32_t i = first + static_cast<uint32_t>(r * cols + c);
        Quad(i, i + 1, i + 1 + static_cast<uint32_t>(cols), i + static_cast<uint32_t>(cols));
      }
  }

 private:
  MeshData& out_;
};

Vec2 TopUv(Vec3 p, Vec3 size) {
  float u = size.x > 0 ? p.x / size.x + 0.5f : 0.5f;
  float v = size.z > 0 ? 0.5f - p.z / size.z : 0.5f;
  return {u, v};
}

// Each face gets four vertices of its own, because corners shared between faces would need one
// normal for three directions and the edges would shade as if rounded.
void Box(Builder& b, Vec3 size) {
  Vec3 h = size * 0.5f;
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[] = {
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    // Only n can point along a negative axis, so only its extent needs the absolute value; u and v
    // are positive axes throughout the table.
    float dn = std::fabs(Dot(f.n, h)), du = Dot(f.u, h), dv = Dot(f.v, h);
    bool top = f.n.y > 0.5f;
    uint32_t idx[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
      Vec3 p = f.n * dn + f.u * (du * su[i]) + f.v * (dv * sv[i]);
      idx[i] = b.Vertex(p, f.n, top ? TopUv(p, size) : Vec2{}, top ? 1.0f : 0.0f);
    }
    b.Quad(idx[0], idx[1], idx[2], idx[3]);
  }
}

// Grid coordinates across one axis of a rounded box face: the flat middle is one span, each
// rounded band gets `band` steps spaced evenly in angle.
std::vector<float> RoundedCoords(float half, float r, int band) {
  std::vector<float> c;
  const float flat = half - r;
  // The tangent turns equal angle steps into distances on the flat face. With half = 1, r = 0.25
  // and band = 1 the coordinates are -1, -0.75, 0.75 and 1, in ascending order.
  for (int k = band; k >= 1; --k) c.push_back(-flat - r * std::tan(kPi / 4 * k / band));
  c.push_back(-flat);
  // When the radius uses up the whole half size, both ends of the flat span coincide at 0 and one
  // coordinate is enough.
  if (flat > 1e-6f) c.push_back(flat);
  for (int k = 1; k <= band; ++k) c.push_back(flat + r * std::tan(kPi / 4 * k / band));
  return c;
}

void RoundedBox(Builder& b, Vec3 size, float radius, int segments) {
  Vec3 h = size * 0.5f;
  // Capped at the smallest half size so that the inner box below never gets a negative extent.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  if (r < 1e-5f) return Box(b, size);
  // 32 segments give 4 steps per band; below 16 there is one, and from 64 on it stays at 8.
  const int band = std::clamp(segments / 8, 1, 8);
  Vec3 inner = h - Vec3{r, r, r};
  struct Face {
    Vec3 n, u, v;
  };
  const Face faces[] = {
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    std::vector<float> cu = RoundedCoords(std::fabs(Dot(f.u, h)), r, band);
    std::vector<float> cv = RoundedCoords(std::fabs(Dot(f.v, h)), r, band);
    const float dn = std::fabs(Dot(f.n, h));
    uint32_t first = 0;
    for (size_t j = 0; j < cv.size(); ++j)
      for (size_t i = 0; i < cu.size(); ++i) {
        Vec3 p = f.n * dn + f.u * cu[i] + f.v * cv[j];
        // The nearest point of the inner box. The surface lies r away from it along dir, which is
        // also the normal: flat areas keep their place, while bands bend into edges and corners.
        // Neighbouring faces end on the same cube edge and so meet without a gap.
        Vec3 in{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                std::clamp(p.z, -inner.z, inner.z)};
        Vec3 dir = (p - in).Normalized();
        Vec3 pos = in + dir * r;
        // Picks only the flat part: 0.999 allows about 2.6 degrees of tilt, while the finest band
        // step is 45 / 8 = 5.6 degrees.
        bool top = dir.y > 0.999f;
        uint32_t v = b.Vertex(pos, dir, top ? TopUv(pos, size) : Vec2{}, top ? 1.0f : 0.0f);
        if (i == 0 && j == 0) first = v;
      }
    b.Grid(first, static_cast<int>(cv.size()), static_cast<int>(cu.size()));
  }
}

// A triangle fan around a centre vertex. Its rim vertices are separate from the side wall's, since
// they carry the cap's vertical normal and keep the edge crisp.
void Cap(Builder& b, Vec3 size, float y, bool up, int n, bool decal) {
  Vec3 normal{0, up ? 1.0f : -1.0f, 0};
  Vec3 c{0, y, 0};
  uint32_t centre = b.Vertex(c, normal, decal ? TopUv(c, size) : Vec2{}, decal ? 1.0f : 0.0f);
  uint32_t first = 0;
  // n + 1 rim vertices: the last repeats the first one's position, so the fan closes without
  // wrapping the index.
  for (int i = 0; i <= n; ++i) {
    float a = 2 * kPi * i / n;
    Vec3 p{size.x * 0.5f * std::cos(a), y, size.z * 0.5f * std::sin(a)};
    uint32_t v = b.Vertex(p, normal, decal ? TopUv(p, size) : Vec2{}, decal ? 1.0f : 0.0f);
    if (i == 0) first = v;
  }
  for (int i = 0; i < n; ++i) b.Triangle(centre, first + i, first + i + 1);
}

// Normal of the ellipse (rx cos a, rz sin a) at angle a, in the XZ plane.
Vec3 RingNormal(float a, float rx, float rz) {
  // Dividing by the radii gives the ellipse's gradient, which leans towards the shorter axis: at
  // 45 degrees with rx = 2 and rz = 1 it is (0.35, 0.71) before normalising.
  return Vec3{rx > 0 ? std::cos(a) / rx : 0, 0, rz > 0 ? std::sin(a) / rz : 0}.Normalized();
}

void Cylinder(Builder& b, Vec3 size, int n, bool disc) {
  const float h = size.y * 0.5f, rx = size.x * 0.5f, rz = size.z * 0.5f;
  // A disc without thickness is a single upward cap with no underside; a thicker one is built just
  // like a cylinder.
  if (disc && size.y <= 1e-6f) return Cap(b, size, 0, true, n, true);
  uint32_t first = 0;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i <= n; ++i) {
      float a = 2 * kPi * i / n;
      uint32_t v = b.Vertex({rx * std::cos(a), row ? h : -h, rz * std::sin(a)}, RingNormal(a, rx, rz));
      if (row == 0 && i == 0) first = v;
    }
  b.Grid(first, 2, n + 1);
  Cap(b, size, h, true, n, true);
  Cap(b, size, -h, false, n, false);
}

// A latitude-longitude surface: rows from the bottom pole to the top; each row is a ring
// at height y whose radius is `scale` times the x and z radii. The normal is the gradient
// of the ellipsoid with radii (rx, ry, rz) at latitude sin = sinPhi, cos = scale.
struct Ring {
  // ry affects only the normal; the position comes from y and scale.
  float y, scale, sinPhi, ry;
};

void Lathe(Builder& b, const std::vector<Ring>& rings, float rx, float rz, int n) {
  auto inv = [](float r) { return r > 0 ? 1.0f / r : 0.0f; };
  uint32_t first = 0;
  for (size_t r = 0; r < rings.size(); ++r)
    for (int i = 0; i <= n; ++i) {
      float a = 2 * kPi * i / n;
      const Ring& g = rings[r];
      Vec3 p{rx * g.scale * std::cos(a), g.y, rz * g.scale * std::sin(a)};
      // Left at any length, since Builder::Vertex normalises it; a zero radius simply contributes
      // nothing.
      Vec3 normal{g.scale * std::cos(a) * inv(rx), g.sinPhi * inv(g.ry), g.scale * std::sin(a) * inv(rz)};
      uint32_t v = b.Vertex(p, normal);
      if (r == 0 && i == 0) first = v;
    }
  b.Grid(first, static_cast<int>(rings.size()), n + 1);
}

void Sphere(Builder& b, Vec3 size, int n) {
  const float ry = size.y * 0.5f;
  // Half as many steps from pole to pole as around, so both step by the same angle: n = 32 gives
  // 16 steps of 11.25 degrees. At least 2, or there would be no ring between the poles.
  const int lat = std::max(2, n / 2);
  std::vector<Ring> rings;
  for (int j = 0; j <= lat; ++j) {
    float phi = -kPi / 2 + kPi * j / lat;
    rings.push_back({ry * std::sin(phi), std::cos(phi), std::sin(phi), ry});
  }
  Lathe(b, rings, size.x * 0.5f, size.z * 0.5f, n);
}

void Capsule(Builder& b, Vec3 size, int n) {
  const float rx = size.x * 0.5f, rz = size.z * 0.5f;
  // For size (1, 3, 1) the caps have radius 0.5 and the equators sit at -1 and 1, so the ends
  // reach -1.5 and 1.5. For (1, 0.6, 1) capR is 0.3 and middle 0: the equators coincide, and the
  // collapsed quads between them are skipped.
  const float capR = std::min(std::min(rx, rz), size.y * 0.5f);
  const float middle = std::max(0.0f, size.y * 0.5f - capR);
  const int band = std::max(2, n / 4);
  std::vector<Ring> rings;
  for (int half = 0; half < 2; ++half)
    for (int j = 0; j <= band; ++j) {
      // Bottom cap from the pole to the equator, then the top cap from its equator up;
      // the two equators bound the straight middle.
      float phi = half == 0 ? -kPi / 2 + (kPi / 2) * j / band : (kPi / 2) * j / band;
      float centre = half == 0 ? -middle : middle;
      rings.push_back({centre + capR * std::sin(phi), std::cos(phi), std::sin(phi), capR});
    }
  Lathe(b, rings, rx, rz, n);
}

void Cone(Builder& b, Vec3 size, int n) {
  const float h = size.y * 0.5f, rx = size.x * 0.5f, rz = size.z * 0.5f;
  const float height = size.y;
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n, am = (a0 + a1) * 0.5f;
    auto slant = [&](float a) {
      // Perpendicular to the line from the base point up to the apex: (-rx cos a, height, -rz sin
      // a) dotted with this is height - height = 0.
      return Vec3{rx > 0 ? height * std::cos(a) / rx : 0, 1, rz > 0 ? height * std::sin(a) / rz : 0};
    };
    uint32_t p0 = b.Vertex({rx * std::cos(a0), -h, rz * std::sin(a0)}, slant(a0));
    uint32_t p1 = b.Vertex({rx * std::cos(a1), -h, rz * std::sin(a1)}, slant(a1));
    // One apex vertex per slice, with the normal of the slice's middle angle, because the tip has
    // no single normal that suits all sides.
    uint32_t apex = b.Vertex({0, h, 0}, slant(am));
    b.Triangle(p0, p1, apex);
  }
  Cap(b, size, -h, false, n, false);
}

void Torus(Builder& b, Vec3 size, int n) {
  // t is the tube's radius and Rx, Rz those of its centre line: size (4, 1, 4) gives 0.5 and 1.5,
  // so the outer edge lies at 2.
  const float t = size.y * 0.5f;
  const float Rx = std::max(0.0f, size.x * 0.5f - t), Rz = std::max(0.0f, size.z * 0.5f - t);
  const int minor = std::max(3, n / 2);
  uint32_t first = 0;
  for (int i = 0; i <= n; ++i) {
    float a = 2 * kPi * i / n;
    Vec3 d{std::cos(a), 0, std::sin(a)};
    Vec3 centre{Rx * d.x, 0, Rz * d.z};
    for (int j = 0; j <= minor; ++j) {
      float phi = 2 * kPi * j / minor;
      Vec3 normal = d * std::cos(phi) + Vec3{0, std::sin(phi), 0};
      uint32_t v = b.Vertex(centre + normal * t, normal);
      if (i == 0 && j == 0) first = v;
    }
  }
  // Rows follow the outer loop and columns the inner one; swapping the loops would need these
  // counts swapped too.
  b.Grid(first, n + 1, minor + 1);
}

void QuadShape(Builder& b, Vec3 size) {
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  const Vec3 corners[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
  // Both sides use the same corners with opposite normals, and Triangle winds each to match its
  // own.
  for (int side = 0; side < 2; ++side) {
    Vec3 n{0, 0, side == 0 ? -1.0f : 1.0f};
    uint32_t idx[4];
    for (int i = 0; i < 4; ++i) {
      Vec2 uv{size.x > 0 ? corners[i].x / size.x + 0.5f : 0.5f, size.y > 0 ? 0.5f - corners[i].y / size.y : 0.5f};
      idx[i] = b.Vertex(corners[i], n, uv, side == 0 ? 1.0f : 0.0f);
    }
    b.Quad(idx[0], idx[1], idx[2], idx[3]);
  }
}

// Built by appending, the arrays hold up to twice their size; the cache keeps them for the
// batches' life, so only what is used.
MeshData Fitted(MeshData data) {
  // Taken by value, so callers move their arrays in and no copy is made here.
  data.vertices.shrink_to_fit();
  data.indices.shrink_to_fit();
  return data;
}

}  // namespace

int ClampSegments(int segments) { return std::clamp(segments, 3, 128); }

MeshData BuildShape(MeshShape shape, Vec3 size, float cornerRadius, int segments) {
  MeshData out;
  // Zero is allowed on any axis; a refused size yields an empty mesh.
  if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) return out;  // also rejects NaN
  Builder b(out);
  const int n = ClampSegments(segments);
  switch (shape) {
    case MeshShape::Box:
      Box(b, size);
      break;
    case MeshShape::RoundedBox:
      RoundedBox(b, size, cornerRadius, n);
      break;
    case MeshShape::Cylinder:
      Cylinder(b, size, n, false);
      break;
    case MeshShape::Disc:
      Cylinder(b, size, n, true);
      break;
    case MeshShape::Sphere:
      Sphere(b, size, n);
      break;
    case MeshShape::Capsule:
      Capsule(b, size, n);
      break;
    case MeshShape::Cone:
      Cone(b, size, n);
      break;
    case MeshShape::Torus:
      Torus(b, size, n);
      break;
    case MeshShape::Quad:
      QuadShape(b, size);
      break;
    case MeshShape::Custom:
      break;  // built from the renderer's mesh instead
  }
  return Fitted(std::move(out));
}

MeshData BuildCustom(const Mesh& mesh, int* dropped) {
  MeshData out;
  const size_t count = mesh.positions.size();
  out.vertices.resize(count);
  // All or nothing: an array whose length differs from the positions is ignored whole, leaving
  // computed normals or the default white.
  const bool hasNormals = mesh.normals.size() == count;
  const bool hasColors = mesh.colors.size() == count;
  for (size_t i = 0; i < count; ++i) {
    out.vertices[i].position = mesh.positions[i];
    if (hasNormals) out.vertices[i].normal = mesh.normals[i].Normalized();
    if (hasColors) out.vertices[i].color = mesh.colors[i];
  }
  int bad = 0;
  // One or two leftover indices at the end form no triangle and are not counted as dropped.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // Must come before the normals are computed, which index positions without checking.
    if (a >= count || b >= count || c >= count) {
      ++bad;
      continue;
    }
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  if (!hasNormals) {
    // Area-weighted vertex normals from the faces as given.
    std::vector<Vec3> acc(count);
    for (size_t t = 0; t < out.indices.size(); t += 3) {
      uint32_t a = out.indices[t], b = out.indices[t + 1], c = out.indices[t + 2];
      // The cross product's length is twice the triangle's area, so adding it unnormalised does
      // the weighting. Its direction follows the winding, so the content's corner order decides
      // which way these normals point.
      Vec3 f = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
      acc[a] += f;
      acc[b] += f;
      acc[c] += f;
    }
    for (size_t i = 0; i < count; ++i) out.vertices[i].normal = acc[i].Normalized();
  }
  if (dropped) *dropped = bad;
  return Fitted(std::move(out));
}

}  // namespace bistrova::window
