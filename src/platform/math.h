/*
 * Plain value types for geometry and colour, whose defaults are neutral: zero vectors, opaque
 * white, identity rotation and matrix. Products of rotations and of matrices act right to left, so
 * in a * b the b part reaches a vector first. Normalizing falls back to zero or identity for
 * near-zero input, while dividing a vector by a scalar has no such check. Equality is exact per
 * component, so computed values are better compared with a tolerance.
 */
#pragma once
// Vectors, colours, quaternions and 4x4 matrices. Conventions: left-handed, y up, z forward;
// Euler angles in degrees, applied z, then x, then y (so q = qy * qx * qz).
#include <algorithm>
#include <cmath>

namespace bistrova {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    float l = Length();
    // The result has length 1 or 0: {3, 0, 4} gives {0.6, 0, 0.8}, while a vector too short to
    // have a usable direction gives zero instead of NaN.
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: Right x Up gives Forward, and Up x Right gives the opposite.
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// t is not clamped here or in Lerp: LerpF(10, 20, 1.5f) is 25. Callers that must stay between the
// ends clamp t first.
constexpr float LerpF(float a, float b, float t) { return a + (b - a) * t; }
// Needs lo <= hi. A NaN fails both comparisons and passes through unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vec4&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB.
  static constexpr Color Hex(unsigned rgb, float a = 1.0f) {
    // 0xFF8000 gives r = 1, g = 128/255 (about 0.5), b = 0. Bits above the lowest 24 are masked
    // off, so alpha comes only from the argument.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
  }
};
constexpr Color LerpColor(Color a, Color b, float t) {
  return {LerpF(a.r, b.r, t), LerpF(a.g, b.g, t), LerpF(a.b, b.b, t), LerpF(a.a, b.a, t)};
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const = default;

  // Not commutative: a * b turns by b, then by a.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates without building a matrix, and needs a unit quaternion. For 90 degrees about y, (0,
  // 0.707, 0, 0.707), and v = (0, 0, 1): t = (1.414, 0, 0), t * w adds (1, 0, 0) and the last
  // cross product adds (0, 0, -1), giving (1, 0, 0). Forward turns to right.
  constexpr Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  // Equals the inverse only at unit length; Inverse() handles other lengths.
  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Inverse() const {
    // This is the squared length, which is what the conjugate must be divided by; no square root
    // is needed.
    float n = x * x + y * y + z * z + w * w;
    return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : Identity();
  }
  Quat Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    return n > 1e-12f ? Quat{x / n, y / n, z / n, w / n} : Identity();
  }

  // The axis may have any length but zero. Half the angle is used because the quaternion acts
  // twice on a vector, once from each side.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Euler degrees (x, y, z), applied z, x, y.
  static Quat Euler(Vec3 e) {
    return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
  }
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  // Back to Euler degrees, each in [0, 360).
  Vec3 ToEuler() const {
    // Rotation matrix entries of this quaternion.
    float m12 = 2 * (y * z - w * x);  // row 1, col 2
    float sx = -m12;
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = Clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sx);
    // asin limits x to -90..90 before wrapping, so the angles may differ from those given to
    // Euler: (100, 0, 0) comes back as (80, 180, 180), the same rotation.
    if (std::fabs(sx) < 0.99999f) {
      float m02 = 2 * (x * z + w * y);
      float m22 = 1 - 2 * (x * x + y * y);
      float m10 = 2 * (x * y + w * z);
      float m11 = 1 - 2 * (x * x + z * z);
      ey = std::atan2(m02, m22);
      ez = std::atan2(m10, m11);
    } else {
      float m20 = 2 * (x * z - w * y);
      float m00 = 1 - 2 * (y * y + z * z);
      // With x at about 90 or -90 degrees, y and z turn about the same line and cannot be told
      // apart. The whole turn goes into y, and z is set to 0.
      ey = std::atan2(-m20, m00);
      ez = 0;
    }
    // fmod keeps the sign, so -30 becomes 330. Values just under 360 snap to 0, so a tiny negative
    // rounding error does not read as a full turn.
    auto wrap = [](float d) {
      d = std::fmod(d, 360.0f);
      if (d < 0) d += 360.0f;
      if (d >= 359.9999f) d = 0;
      return d;
    };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
  }

  // Rotation whose forward (+z) points along forward, with up as close to up as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle between two rotations in degrees.
  static float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
    // half the angle: 0.707 means 45 degrees, doubled to 90. The min keeps rounding from taking
    // acos out of range.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
  }
  // Spherical interpolation along the shortest way.
  static Quat Slerp(Quat a, Quat b, float t);
  // Unclamped lerp along the shortest way (for overshooting easings).
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
};

// Column-major 4x4 matrix: m[col * 4 + row].
struct Mat4 {
  // Each group of four is a column, so the translation sits in m[12], m[13] and m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  // The result applies o first, then this matrix. It is built in r, so m = m * o reads no
  // half-written values.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  // The point in homogeneous coordinates, not divided (clip space under a view-projection).
  Vec4 MultiplyPoint4(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3),
            at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3)};
  }
  Vec3 MultiplyPoint(Vec3 p) const {
    const Vec4 h = MultiplyPoint4(p);
    // The perspective divide. It is skipped for w = 1, where it changes nothing, and for w = 0,
    // where it would give infinities or NaN.
    if (h.w != 0 && h.w != 1) return {h.x / h.w, h.y / h.w, h.z / h.w};
    return {h.x, h.y, h.z};
  }
  // Ignores the bottom row, so it agrees with MultiplyPoint only when that row is (0, 0, 0, 1), as
  // for moves, turns and scales, not projections.
  Vec3 MultiplyPoint3x4(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  // Leaves out column 3, so directions are not moved. Scale still applies, and a unit vector may
  // come out longer or shorter.
  Vec3 MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
  }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  Mat4 Inverse() const;
};

}  // namespace bistrova
