#pragma once
// Surfaces of revolution for the food and the dishes: a closed outline in (radius, height)
// swept round the y axis. Swept over half a turn and closed with flat ends, it gives the
// half of a round slice, ring or dome that the cut pulls away from its other half.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace bistrova::content::food {

using MeshPtr = std::shared_ptr<const Mesh>;

struct Sweep {
  float fromDeg = -90;  // angle round the y axis; 0 is +x, 90 is +z
  float toDeg = 90;
  Vec2 stretch{1, 1};  // x and z scale of the radius (ovals)
  // Radius factor by angle in degrees (wavy or uneven edges); none: 1.
  std::function<float(float)> edge;
  int segments = 20;     // steps across the sweep
  bool ends = true;      // close both ends of the sweep with the outline
  float creaseDeg = 40;  // outline corners sharper than this keep a hard edge
};

// The side of a model: -1 the half at x <= 0 (child 0), +1 the half at x >= 0 (child 1).
Sweep HalfSweep(int side, int segments = 16);

// outline: closed, either winding; points on the axis (radius 0) are allowed.
MeshPtr Lathe(const std::vector<Vec2>& outline, const Sweep& sweep);

// Outlines, standing on y = 0.
std::vector<Vec2> SlabOutline(float radius, float thickness, float bevel);
std::vector<Vec2> RingOutline(float inner, float outer, float thickness);
std::vector<Vec2> DomeOutline(float radius, float height, int steps = 6);

// Built once per process and shared by every copy (the renderer keeps one buffer per mesh).
MeshPtr CachedMesh(const std::string& key, const std::function<MeshPtr()>& build);

}  // namespace bistrova::content::food
