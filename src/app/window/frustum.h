#pragma once
// Whether a bounding sphere can show through a view-projection (OpenGL clip space), so
// meshes out of the camera's sight cost no vertex work.
#include <cmath>

#include "platform/math.h"

namespace bistrova::window {

inline bool SphereInFrustum(const Mat4& vp, Vec3 centre, float radius) {
  // Planes row3 +/- row0..2 of the matrix: left, right, bottom, top, near, far.
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      const float a = vp.at(3, 0) + sign * vp.at(axis, 0), b = vp.at(3, 1) + sign * vp.at(axis, 1);
      const float c = vp.at(3, 2) + sign * vp.at(axis, 2), d = vp.at(3, 3) + sign * vp.at(axis, 3);
      const float len = std::sqrt(a * a + b * b + c * c);
      if (len <= 0) continue;
      if ((a * centre.x + b * centre.y + c * centre.z + d) / len < -radius) return false;
    }
  return true;
}

}  // namespace bistrova::window
