#pragma once
// Vertex data of the procedural mesh shapes, in the object's local space, centred on its
// origin. Triangles face outwards (clockwise seen from outside, as in the engine's
// left-handed space). Shape sizes follow MeshRenderer::size; shapes it leaves open:
// - Torus: lies in the XZ plane; x and z are outer diameters, y the tube's thickness.
// - Quad: the XY plane facing -z (towards a camera looking along +z), x by y; its back
//   side is drawn too, without the picture.
// - Cone: base at -y/2, apex at +y/2.
// - Capsule: y is the whole height, caps included; a height below the diameter gives a
//   squashed sphere.
// The "decal" weight is 1 where MeshRenderer::texture shows: the top face (+y) of boxes,
// rounded boxes, cylinders and discs, and the front of a quad.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace bistrova::window {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color = Color::White();
  float decal = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// Segments are clamped to a sane range (3..128) so content cannot ask for huge buffers.
int ClampSegments(int segments);

MeshData BuildShape(MeshShape shape, Vec3 size, float cornerRadius, int segments);

// A content-made mesh: normals computed where missing, triangles with an index out of
// range dropped (their number goes to *dropped).
MeshData BuildCustom(const Mesh& mesh, int* dropped = nullptr);

}  // namespace bistrova::window
