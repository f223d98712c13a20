#pragma once
// What the front end draws of the 3D scene: procedural meshes with a simple material,
// and the directional light.
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene_changes.h"
#include "platform/sprite.h"

namespace bistrova {

enum class MeshShape { Box, RoundedBox, Cylinder, Disc, Sphere, Capsule, Cone, Torus, Quad, Custom };

// Triangle mesh in the object's local space (for MeshShape::Custom).
struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // optional, per vertex; multiplied with the material colour
  std::vector<uint32_t> indices;
};

class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  // Shape size in local units: box/rounded box extents (x, y, z); cylinder/disc/cone
  // (diameter, height, diameter); sphere/capsule (diameter, height, diameter).
  Vec3 size{1, 1, 1};
  float cornerRadius = 0.1f;  // rounded box
  int segments = 24;          // round shapes
  Color color = Color::White();
  float glossiness = 0.3f;           // 0 matte .. 1 shiny
  float emission = 0.0f;             // 0 lit normally .. 1 unlit (glows with its colour)
  std::shared_ptr<const Mesh> mesh;  // for MeshShape::Custom
  // Optional picture on the top face (e.g. a label); drawn decal-like on Quad shapes.
  SpritePtr texture;

 protected:
  // A mesh's vertices are not looked into: content makes a new mesh rather than edit one.
  uint64_t LookDigest() const override {
    return Digest().Add(color).Add(glossiness).Add(emission).Add(texture.get()).value();
  }
  uint64_t ShapeDigest() const override {
    return Digest()
        .Add(static_cast<uint64_t>(shape))
        .Add(size.x)
        .Add(size.y)
        .Add(size.z)
        .Add(cornerRadius)
        .Add(static_cast<uint64_t>(segments))
        .Add(mesh.get())
        .value();
  }
};

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  Color ambient{0.45f, 0.45f, 0.5f, 1};
  // The light shines along its object's forward axis.

 protected:
  uint64_t LookDigest() const override { return Digest().Add(color).Add(intensity).Add(ambient).value(); }
};

}  // namespace bistrova
