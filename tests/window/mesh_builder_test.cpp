/*
 * Builds meshes with BuildShape and BuildCustom and checks them by geometry rather than against
 * stored vertices. One parameterised test measures volume, extents and normals of each solid, so a
 * new solid needs only another row of ideal values. The flat quad encloses no volume and has its
 * own test, as do picture placement, bad arguments and custom meshes.
 */
#include "app/window/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace bistrova::window {
namespace {

// Signed volume by the divergence theorem: only a closed surface whose triangles all face
// outwards gives the solid's volume; holes, flipped or missing faces change it.
double SignedVolume(const MeshData& m) {
  // Each triangle forms a tetrahedron with the origin, whose volume is a . (b x c) / 6. It is
  // positive when the face looks away from the origin and negative otherwise, so the parts outside
  // the solid cancel.
  double v = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
         c = m.vertices[m.indices[t + 2]].position;
    v += Dot(a, Cross(b, c)) / 6.0;
  }
  return v;
}

struct ShapeCase {
  const char* name;
  MeshShape shape;
  Vec3 size;
  float radius;
  double volume;     // of the ideal solid
  double tolerance;  // relative; facets cut a little off curved solids
  Vec3 bounds;       // extents the mesh must reach
};

// Found by GoogleTest through the type's namespace; it makes a failure show the shape's name
// instead of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const double kPiD = 3.14159265358979323846;

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsAClosedOutwardSurfaceOfTheAskedSize) {
  const ShapeCase& c = GetParam();
  // 48 segments keep the loss from flat facets within the tolerances of the table; a coarser mesh
  // would need wider ones.
  MeshData m = BuildShape(c.shape, c.size, c.radius, 48);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Asserted before the volume is computed, because SignedVolume uses the indices unchecked.
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());

  EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * c.tolerance);

  // Starts inside out so that the first vertex sets both corners.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-3f);
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  EXPECT_NEAR(hi.x - lo.x, c.bounds.x, 1e-3f);
  EXPECT_NEAR(hi.y - lo.y, c.bounds.y, 1e-3f);
  EXPECT_NEAR(hi.z - lo.z, c.bounds.z, 1e-3f);
  // Centred on the origin.
  EXPECT_NEAR(hi.y + lo.y, 0.0f, 1e-3f);

  // Each triangle's face agrees with the normals of its corners (smooth or flat).
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                     &cc = m.vertices[m.indices[t + 2]];
    // A triangle without area has a zero cross product and fails too, as the comparison is strict.
    Vec3 face = Cross(b.position - a.position, cc.position - a.position);
    ASSERT_GT(Dot(face, a.normal + b.normal + cc.normal), 0.0f) << "triangle " << t / 3;
  }
}

// Volumes come from the ideal formulas. For the rounded box with radius 0.2, the edges lose (4 -
// pi) * 0.04 * 2.8, about 0.096, and the corners (8 - 4/3 pi) * 0.008, about 0.030, which leaves
// about 1.873 of 2. The straight edge parts are 1.6, 0.6 and 0.6: each side less two radii.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"Box", MeshShape::Box, {2, 1, 0.5f}, 0, 1.0, 1e-5, {2, 1, 0.5f}},
        // A box minus what rounding takes off its 12 edges and 8 corners.
        ShapeCase{"RoundedBox",
                  MeshShape::RoundedBox,
                  {2, 1, 1},
                  0.2f,
                  2.0 - (4 - kPiD) * 0.04 * (1.6 + 0.6 + 0.6) - (8 - 4.0 / 3 * kPiD) * 0.008,
                  0.01,
                  {2, 1, 1}},
        ShapeCase{"Cylinder", MeshShape::Cylinder, {1, 2, 1}, 0, kPiD * 0.25 * 2, 0.01, {1, 2, 1}},
        ShapeCase{"Disc", MeshShape::Disc, {2, 0.1f, 2}, 0, kPiD * 0.1, 0.01, {2, 0.1f, 2}},
        ShapeCase{"Sphere", MeshShape::Sphere, {1, 1, 1}, 0, 4.0 / 3 * kPiD * 0.125, 0.02, {1, 1, 1}},
        ShapeCase{"Ellipsoid", MeshShape::Sphere, {2, 1, 1}, 0, 4.0 / 3 * kPiD * 0.25, 0.02, {2, 1, 1}},
        ShapeCase{
            "Capsule", MeshShape::Capsule, {1, 3, 1}, 0, kPiD * 0.25 * 2 + 4.0 / 3 * kPiD * 0.125, 0.02, {1, 3, 1}},
        ShapeCase{"Cone", MeshShape::Cone, {1, 1, 1}, 0, kPiD * 0.25 / 3, 0.01, {1, 1, 1}},
        // Ring radius 0.75, tube radius 0.25.
        ShapeCase{"Torus", MeshShape::Torus, {2, 0.5f, 2}, 0, 2 * kPiD* kPiD * 0.75 * 0.0625, 0.02, {2, 0.5f, 2}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(MeshBuilder, QuadFacesTheCameraOnBothSidesWithThePictureInFront) {
  MeshData m = BuildShape(MeshShape::Quad, {2, 1, 0}, 0, 24);
  // Two triangles for each side, so the quad is visible from behind as well.
  ASSERT_EQ(m.indices.size(), 12u);
  float frontDecal = 0, backDecal = 0;
  for (const MeshVertex& v : m.vertices) {
    EXPECT_FLOAT_EQ(v.position.z, 0.0f);
    (v.normal.z < 0 ? frontDecal : backDecal) += v.decal;
  }
  // The side facing -z is the front. Its four corners add up to 4, a full decal weight of 1 each,
  // while the back carries none.
  EXPECT_EQ(frontDecal, 4);
  EXPECT_EQ(backDecal, 0);
}

TEST(MeshBuilder, PictureCoversOnlyTheTopFaceUpright) {
  for (MeshShape shape : {MeshShape::Box, MeshShape::RoundedBox, MeshShape::Cylinder}) {
    MeshData m = BuildShape(shape, {1, 1, 1}, 0.1f, 24);
    for (const MeshVertex& v : m.vertices) {
      if (v.decal > 0) {
        // Side and bottom vertices must have no decal weight, and on the rounded box neither may
        // the sloping part of the rim.
        EXPECT_GT(v.normal.y, 0.99f);
        // The far edge (+z) is the picture's top row.
        EXPECT_NEAR(v.uv.y, 0.5f - v.position.z, 1e-4f);
        EXPECT_NEAR(v.uv.x, 0.5f + v.position.x, 1e-4f);
      }
    }
  }
}

TEST(MeshBuilder, RejectsNonsenseSizesAndClampsSegments) {
  // Bad sizes give an empty mesh, which the caller can recognise by its missing indices.
  EXPECT_TRUE(BuildShape(MeshShape::Sphere, {NAN, 1, 1}, 0, 24).indices.empty());
  EXPECT_TRUE(BuildShape(MeshShape::Box, {-1, 1, 1}, 0, 24).indices.empty());
  // A million segments would be a huge buffer; they are clamped.
  MeshData m = BuildShape(MeshShape::Sphere, {1, 1, 1}, 0, 1000000);
  // The bound of 9100 vertices leaves room for the clamped sphere but is far below what a million
  // segments would need.
  EXPECT_LT(m.vertices.size(), 130u * 70u);
}

TEST(MeshBuilder, CustomMeshDropsBadTrianglesAndComputesNormals) {
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  mesh.colors = {Color{1, 0, 0}, Color{0, 1, 0}, Color{0, 0, 1}};
  // The second triangle names vertex 7 of only three, so it must be dropped while the first one
  // stays.
  mesh.indices = {0, 1, 2, 0, 1, 7};
  int dropped = 0;
  MeshData m = BuildCustom(mesh, &dropped);
  EXPECT_EQ(dropped, 1);
  ASSERT_EQ(m.indices.size(), 3u);
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);  // (0,0,1) x (1,0,0) = +y
  }
  // Dropping a triangle must not shift the vertices: the second still has the second colour.
  EXPECT_EQ(m.vertices[1].color, (Color{0, 1, 0}));
}

}  // namespace
}  // namespace bistrova::window
