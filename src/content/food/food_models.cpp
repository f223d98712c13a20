// The 27 ingredient models. Each half is built from its own recipe, given the side it
// lies on: round slices, rings and domes that meet at x = 0 are half sweeps; loose pieces
// (banana slices, berries) lie wholly on their half, the other half turned half round so
// the two do not mirror each other.
#include "content/food/food_models.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/food/food_meshes.h"
#include "content/scenes/kit.h"
#include "order/food_type.h"
#include "order/model.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace bistrova::content {

namespace {

using food::MeshPtr;

constexpr Color Hex(unsigned rgb) { return Color::Hex(rgb); }

// One half under construction. Positions and turns are given for the half at x >= 0.
struct Half {
  // Made by BuildFood under the root of the food; the recipes hang their parts below it.
  GameObject* node;
  int side;  // -1 child 0, +1 child 1

  // Mirrored across the cut (for pieces that meet their twin at x = 0).
  Vec3 Mirror(Vec3 p) const { return {p.x * static_cast<float>(side), p.y, p.z}; }
  // A mirror across x = 0 reverses turns about y and z and keeps those about x, whatever order
  // they are applied in. The apple seed turned by -25 degrees about y gets 25 on the other half.
  Vec3 MirrorTurn(Vec3 e) const { return side > 0 ? e : Vec3{e.x, -e.y, -e.z}; }
  // Turned half round the y axis (for loose pieces).
  Vec3 Turn(Vec3 p) const { return side > 0 ? p : Vec3{-p.x, p.y, -p.z}; }
  // The halves are swept over different angles and so need separate cache entries: "apple.flesh"
  // becomes "apple.flesh/0" and "apple.flesh/1".
  std::string Key(const std::string& name) const { return name + (side < 0 ? "/0" : "/1"); }
};

// The object must already carry a MeshRenderer, because the result of the lookup is used without a
// check.
MeshRenderer* Look(GameObject* o, float gloss) {
  auto* mesh = o->GetComponent<MeshRenderer>();
  mesh->glossiness = gloss;
  return mesh;
}

// A primitive placed mirrored.
GameObject* Part(const Half& h, const char* name, MeshShape shape, Vec3 at, Vec3 size, Color color, Vec3 euler = {},
                 float gloss = 0.35f) {
  // Position and turn are mirrored but the size is passed as it is, so this suits shapes that look
  // the same from left and right.
  GameObject* o = kit::Solid(h.node, name, shape, h.Mirror(at), size, color, h.MirrorTurn(euler));
  Look(o, gloss);
  return o;
}

// A node for loose pieces, turned half round on the half at x <= 0.
GameObject* LooseNode(const Half& h, const char* name, Vec3 at, float yaw = 0) {
  // Moving the place and adding 180 degrees to the yaw together turn the piece round the centre of
  // the food. A slice at (0.036, -0.06) with yaw 10 lands at (-0.036, 0.06) with yaw 190 on the
  // other half.
  return kit::Node(h.node, name, h.Turn(at), {0, yaw + (h.side > 0 ? 0.0f : 180.0f), 0});
}

// A loose primitive.
GameObject* Loose(const Half& h, const char* name, MeshShape shape, Vec3 at, Vec3 size, Color color, float yaw = 0,
                  float gloss = 0.35f) {
  GameObject* o = LooseNode(h, name, at, yaw);
  kit::AddMesh(o, shape, size, color)->glossiness = gloss;
  return o;
}

GameObject* Swept(const Half& h, const char* name, const MeshPtr& mesh, Vec3 at, Color color, float gloss = 0.35f,
                  GameObject* parent = nullptr) {
  // Below a given parent, at is already in that parent's space and stays unmirrored. The mesh
  // itself needs no mirroring either way, since it was swept for this side.
  GameObject* o = kit::Node(parent ? parent : h.node, name, parent ? at : h.Mirror(at));
  auto* r = o->AddComponent<MeshRenderer>();
  r->shape = MeshShape::Custom;
  r->mesh = mesh;
  r->color = color;
  r->glossiness = gloss;
  return o;
}

using Edge = std::function<float(float)>;

// Outline, stretch and edge matter only when the key is first built; later calls get the stored
// mesh whatever they pass. A key must therefore stand for one shape across the recipes.
MeshPtr Sweep(const Half& h, const std::string& key, std::vector<Vec2> outline, Vec2 stretch = {1, 1}, Edge edge = {}) {
  return food::CachedMesh(h.Key(key), [&] {
    // Over half a turn, 36 steps are 5 degrees each and 18 are 10. The finer steps are for wavy
    // rims: a wave of frequency 23 repeats about every 15.7 degrees and would be lost at 10. The
    // captures by reference hold because the build runs before CachedMesh returns.
    food::Sweep s = food::HalfSweep(h.side, edge ? 36 : 18);
    s.stretch = stretch;
    s.edge = edge;
    return food::Lathe(outline, s);
  });
}

MeshPtr Slab(const Half& h, const std::string& key, float radius, float thickness, float bevel, Vec2 stretch = {1, 1},
             Edge edge = {}) {
  return Sweep(h, key, food::SlabOutline(radius, thickness, bevel), stretch, std::move(edge));
}

MeshPtr Ring(const Half& h, const std::string& key, float inner, float outer, float thickness) {
  return Sweep(h, key, food::RingOutline(inner, outer, thickness));
}

MeshPtr Dome(const Half& h, const std::string& key, float radius, float height) {
  return Sweep(h, key, food::DomeOutline(radius, height));
}

// Gives a radius factor between 1 - (a1 + a2) and 1 + (a1 + a2), for positive amplitudes. The
// frequencies have to be whole numbers so that -90 and 270 degrees agree and the two halves join:
// with 9 the angles differ by 3240 degrees, nine full turns.
float Wave(float deg, float a1, float f1, float a2, float f2, float phase = 0) {
  return 1.0f + a1 * std::sin((deg * f1 + phase) * kDeg2Rad) + a2 * std::sin((deg * f2 + phase * 0.5f) * kDeg2Rad);
}

// ---------------------------------------------------------------- loose slices

struct Spot {
  // Place on the half at x >= 0, yaw in degrees, and the height at which the slice's underside
  // lies.
  float x, z, yaw, lift;
};

// A round slice of a fruit or vegetable: rim (skin), face and a small centre.
struct Coin {
  float diameter, thickness;
  Color rim, face, centre;
  // Both scales are fractions of the diameter, so a slice can change size without new values here.
  float faceScale = 0.88f;
  float centreScale = 0.35f;
};

GameObject* CoinSlice(const Half& h, const Spot& s, const Coin& c, float gloss = 0.45f) {
  GameObject* slice = LooseNode(h, "Slice", {s.x, s.lift, s.z}, s.yaw);
  const float d = c.diameter, t = c.thickness;
  Look(kit::Solid(slice, "Rim", MeshShape::Cylinder, {0, t * 0.5f, 0}, {d, t, d}, c.rim), gloss);
  const float fd = d * c.faceScale;
  // As thick as the rim but raised by 0.0004, so that its top shows instead of sharing a plane
  // with the rim. For a slice 0.014 thick the tops are at 0.014 for the rim, 0.0144 for the face
  // and 0.0151 for the centre.
  Look(kit::Solid(slice, "Face", MeshShape::Cylinder, {0, t * 0.5f + 0.0004f, 0}, {fd, t, fd}, c.face), gloss);
  const float cd = d * c.centreScale;
  Look(kit::Solid(slice, "Centre", MeshShape::Cylinder, {0, t + 0.0006f, 0}, {cd, 0.001f, cd}, c.centre), gloss);
  // Handed back so that a recipe can add seeds or fat in the slice's own space, where they follow
  // its place and yaw.
  return slice;
}

// ---------------------------------------------------------------- recipes

void Apple(const Half& h) {
  // Radius 0.103 reaches 0.003 under the skin, which begins at 0.1, so no gap opens between the
  // two.
  Swept(h, "Flesh", Slab(h, "apple.flesh", 0.103f, 0.02f, 0.004f), {}, Hex(0xFFEBB5), 0.45f);
  Swept(h, "Skin", Ring(h, "apple.skin", 0.1f, 0.111f, 0.021f), {}, Hex(0xD7263D), 0.65f);
  // The flesh is 0.02 thick; starting at 0.0201 lays this thin ring just on top of it.
  Swept(h, "Core", Ring(h, "apple.core", 0.024f, 0.03f, 0.0008f), {0, 0.0201f, 0}, Hex(0xE0C27E));
  Part(h, "Seed", MeshShape::Sphere, {0.011f, 0.0205f, 0.012f}, {0.009f, 0.005f, 0.017f}, Hex(0x4A2A14), {0, -25, 0});
  Part(h, "Seed", MeshShape::Sphere, {0.011f, 0.0205f, -0.012f}, {0.009f, 0.005f, 0.017f}, Hex(0x4A2A14), {0, 25, 0});
}

void Avocado(const Half& h) {
  // Pulls the outline in towards +z and out towards -z: the factor is 0.83 at 90 degrees and 1.04
  // at -90. Being built on the sine, it has the same value at 270 as at -90, which the join of the
  // halves needs.
  const Edge pear = [](float deg) {
    const float s = std::sin(deg * kDeg2Rad);
    return 1.0f - 0.17f * std::max(0.0f, s) + 0.04f * std::max(0.0f, -s);
  };
  const Vec2 oval{0.92f, 1.16f};
  Swept(h, "Skin", Slab(h, "avocado.skin", 0.1f, 0.026f, 0.007f, oval, pear), {}, Hex(0x2E5A1C), 0.55f);
  // Skin, flesh and heart are stacked slabs, each narrower and a little taller than the one before
  // (0.026, 0.0275, 0.028), so that the inner colours show on top.
  Swept(h, "Flesh", Slab(h, "avocado.flesh", 0.09f, 0.0275f, 0.006f, oval, pear), {}, Hex(0xB9D862), 0.45f);
  Swept(h, "Heart", Slab(h, "avocado.heart", 0.058f, 0.028f, 0.004f, oval, pear), {}, Hex(0xE2EE97), 0.45f);
  // Starts 0.001 below the top of the heart so that no gap shows under it, and sits towards -z,
  // the wide end. It gets no stretch and stays round.
  Swept(h, "Pit", Dome(h, "avocado.pit", 0.032f, 0.028f), {0, 0.027f, -0.02f}, Hex(0x7A4526), 0.7f);
}

void Bacon(const Half& h) {
  for (float z : {-0.045f, 0.042f})
    for (int i = 0; i < 3; ++i) {
      // Tilting neighbours in opposite directions makes the three pieces of a row read as one wavy
      // strip. Their centres are 0.042 apart and they are 0.048 wide, so they overlap a little at
      // the joints.
      const float roll = i % 2 == 0 ? 12.0f : -12.0f;
      GameObject* piece = Part(h, "Strip", MeshShape::RoundedBox,
                               {0.022f + 0.042f * static_cast<float>(i), 0.007f + (i % 2) * 0.004f, z},
                               {0.048f, 0.009f, 0.058f}, Hex(0xB8443B), {0, 0, roll}, 0.4f);
      // Hung on the piece, the fat tilts with it. The height 0.0046 is just over half the piece's
      // 0.009, and x = 0 means that nothing has to be mirrored.
      Look(kit::Solid(piece, "Fat", MeshShape::Box, {0, 0.0046f, -0.012f}, {0.048f, 0.0016f, 0.014f}, Hex(0xF7DAC6)),
           0.4f);
      Look(kit::Solid(piece, "Fat", MeshShape::Box, {0, 0.0046f, 0.017f}, {0.048f, 0.0016f, 0.008f}, Hex(0xF2C9B3)),
           0.4f);
    }
}

void Banana(const Half& h) {
  const Coin slice{0.058f, 0.014f, Hex(0xEBD98C), Hex(0xF9EEBB), Hex(0xD2B873), 0.9f, 0.3f};
  // The smallest x is 0.032 and the radius 0.029, so the slices stay at least 0.003 clear of the
  // cut and come away whole with their half.
  for (const Spot& s : {Spot{0.036f, -0.06f, 10, 0}, Spot{0.086f, -0.022f, 40, 0.002f},
                        Spot{0.034f, 0.004f, 70, 0.004f}, Spot{0.08f, 0.048f, 20, 0}, Spot{0.032f, 0.07f, 0, 0.002f}})
    CoinSlice(h, s, slice);
}

void Beef(const Half& h) {
  Swept(h, "Patty", Slab(h, "beef.patty", 0.104f, 0.034f, 0.011f), {}, Hex(0x5C3118), 0.25f);
  // The bars are centred on the top of the patty at 0.034, half sunk into it. They start at about
  // x = 0.006, leaving the cut free.
  for (float z : {-0.048f, 0.0f, 0.048f})
    Part(h, "Grill", MeshShape::Box, {0.047f, 0.034f, z}, {0.082f, 0.0016f, 0.01f}, Hex(0x2B160A), {0, 18, 0}, 0.2f);
  for (const Vec3& p : {Vec3{0.03f, 0.0335f, -0.07f}, Vec3{0.075f, 0.0335f, 0.03f}, Vec3{0.025f, 0.0335f, 0.075f}})
    Part(h, "Crumb", MeshShape::Sphere, p, {0.018f, 0.006f, 0.018f}, Hex(0x7B4626), {}, 0.25f);
}

// The key keeps the two kinds of leaf apart in the mesh cache; colours are set on the renderer and
// are not part of the mesh.
void Leaf(const Half& h, const char* key, Color outer, Color inner, Color vein, int veins) {
  const Edge ruffle = [](float deg) { return Wave(deg, 0.07f, 9, 0.03f, 23); };
  // Other frequencies than the outer leaf, so that the two ruffles do not run in step.
  const Edge ruffleIn = [](float deg) { return Wave(deg, 0.06f, 11, 0.025f, 19, 30); };
  const std::string k = key;
  Swept(h, "Leaf", Slab(h, k + ".outer", 0.106f, 0.008f, 0.003f, {1, 1.04f}, ruffle), {}, outer, 0.5f);
  Swept(h, "Inner", Slab(h, k + ".inner", 0.086f, 0.008f, 0.003f, {1, 1.04f}, ruffleIn), {0, 0.0055f, 0.004f}, inner,
        0.5f);
  // Centred at half its width, it fills x from 0 to 0.0056 and meets its twin at the cut as one
  // rib.
  Part(h, "Rib", MeshShape::Box, {0.0028f, 0.0145f, 0}, {0.0056f, 0.004f, 0.17f}, vein, {}, 0.4f);
  for (int i = 0; i < veins; ++i) {
    // Spreads the veins evenly from -0.06 to 0.06: three give -0.06, 0 and 0.06, four are 0.04
    // apart. The max keeps a single vein from dividing by zero and puts it at -0.06.
    const float z = -0.06f + 0.12f * static_cast<float>(i) / static_cast<float>(std::max(1, veins - 1));
    Part(h, "Vein", MeshShape::Box, {0.032f, 0.0138f, z + 0.012f}, {0.056f, 0.0018f, 0.0036f}, vein, {0, -28, 0}, 0.4f);
  }
}

void Cabbage(const Half& h) { Leaf(h, "cabbage", Hex(0x86C657), Hex(0xB6E38B), Hex(0xEAF7D2), 3); }

void Carrot(const Half& h) {
  const Coin slice{0.056f, 0.013f, Hex(0xE3761A), Hex(0xF58E2A), Hex(0xF9B55A), 0.9f, 0.42f};
  for (const Spot& s : {Spot{0.038f, -0.058f, 0, 0}, Spot{0.085f, -0.012f, 0, 0.002f}, Spot{0.035f, 0.012f, 0, 0.004f},
                        Spot{0.07f, 0.06f, 0, 0.001f}})
    CoinSlice(h, s, slice);
}

void Cheese(const Half& h) {
  // Fills x from 0 to 0.11, so the two halves make one slice 0.22 wide.
  Part(h, "Slice", MeshShape::Box, {0.055f, 0.006f, 0}, {0.11f, 0.012f, 0.22f}, Hex(0xFFC83A), {}, 0.35f);
  struct Hole {
    float x, z, d;
  };
  // The holes are thin darker discs lying on the surface at 0.012, not openings in the slice.
  for (const Hole& o : {Hole{0.03f, -0.06f, 0.03f}, Hole{0.078f, 0.018f, 0.022f}, Hole{0.045f, 0.072f, 0.028f},
                        Hole{0.086f, -0.082f, 0.016f}, Hole{0.022f, 0.012f, 0.014f}})
    Loose(h, "Hole", MeshShape::Cylinder, {o.x, 0.0121f, o.z}, {o.d, 0.0012f, o.d}, Hex(0xE6A417), 0, 0.3f);
}

void Chicken(const Half& h) {
  const Edge uneven = [](float deg) { return Wave(deg, 0.05f, 5, 0.025f, 13, 40); };
  Swept(h, "Cutlet", Slab(h, "chicken.cutlet", 0.094f, 0.03f, 0.01f, {1, 1.18f}, uneven), {}, Hex(0xCF8636), 0.3f);
  // The y of these entries is not read; the loop puts the crumbs at 0.0295, just under the top of
  // the cutlet.
  const Vec3 crumbs[] = {{0.02f, 0, -0.07f}, {0.055f, 0, -0.04f}, {0.03f, 0, -0.01f}, {0.07f, 0, 0.01f},
                         {0.02f, 0, 0.04f},  {0.05f, 0, 0.07f},   {0.08f, 0, -0.07f}};
  for (size_t i = 0; i < std::size(crumbs); ++i)
    Part(h, "Crumb", MeshShape::Sphere, {crumbs[i].x, 0.0295f, crumbs[i].z}, {0.013f, 0.005f, 0.013f},
         i % 2 ? Hex(0xE9AC5A) : Hex(0xAE6823), {}, 0.3f);
}

void Cucumber(const Half& h) {
  const Coin slice{0.062f, 0.012f, Hex(0x2E7D32), Hex(0xD4EDB0), Hex(0xEEF8DA), 0.88f, 0.45f};
  for (const Spot& s : {Spot{0.04f, -0.055f, 0, 0}, Spot{0.078f, 0.006f, 0, 0.002f}, Spot{0.036f, 0.06f, 0, 0.001f}}) {
    GameObject* c = CoinSlice(h, s, slice, 0.5f);
    for (int k = 0; k < 4; ++k) {
      // Seeds at 45, 135, 225 and 315 degrees. The yaw of 90 - a turns the long z side outwards
      // from the middle of the slice.
      const float a = 45.0f + 90.0f * static_cast<float>(k);
      Look(kit::Solid(c, "Seed", MeshShape::Sphere,
                      {0.009f * std::cos(a * kDeg2Rad), 0.0128f, 0.009f * std::sin(a * kDeg2Rad)},
                      {0.005f, 0.002f, 0.009f}, Hex(0xF7FCEA), {0, -a + 90, 0}),
           0.5f);
    }
  }
}

void Egg(const Half& h) {
  // The factor runs at most from 0.855 to 1.145, so the white reaches no further than 0.1145 from
  // the middle.
  const Edge splash = [](float deg) { return Wave(deg, 0.1f, 3, 0.045f, 7, 20); };
  Swept(h, "White", Slab(h, "egg.white", 0.1f, 0.009f, 0.004f, {1, 1}, splash), {}, Hex(0xFFFDF4), 0.55f);
  // Sunk 0.001 into the white. The yolk may be moved along z but not along x, since its halves
  // have to meet at the cut.
  Swept(h, "Yolk", Dome(h, "egg.yolk", 0.036f, 0.022f), {0, 0.008f, 0.008f}, Hex(0xFFAE1F), 0.85f);
}

void Fish(const Half& h) {
  // Turns the radius of 0.1 into 0.082 across and 0.124 along z, in keeping with the collider of
  // 0.17 by 0.25.
  const Vec2 fillet{0.82f, 1.24f};
  Swept(h, "Fillet", Slab(h, "fish.fillet", 0.1f, 0.024f, 0.008f, fillet), {}, Hex(0xF0875A), 0.5f);
  struct Line {
    float z, length;
  };
  // A line is centred at half its length, so its inner end lies near the cut, and the mirrored
  // turn makes a V with its twin.
  for (const Line& l :
       {Line{-0.085f, 0.04f}, Line{-0.04f, 0.062f}, Line{0.005f, 0.07f}, Line{0.05f, 0.06f}, Line{0.09f, 0.035f}})
    Part(h, "Fat", MeshShape::Box, {l.length * 0.5f, 0.0241f, l.z}, {l.length, 0.0012f, 0.005f}, Hex(0xFFE3D3),
         {0, -26, 0}, 0.5f);
}

void GreenPepper(const Half& h) {
  Loose(h, "Ring", MeshShape::Torus, {0.05f, 0.008f, -0.046f}, {0.08f, 0.016f, 0.072f}, Hex(0x3C9C3C), 20, 0.6f);
  Loose(h, "Ring", MeshShape::Torus, {0.052f, 0.014f, 0.036f}, {0.084f, 0.016f, 0.078f}, Hex(0x4DAE45), -15, 0.6f);
  for (const Vec3& p : {Vec3{0.03f, 0.006f, -0.05f}, Vec3{0.07f, 0.012f, 0.05f}})
    Loose(h, "Seed", MeshShape::Sphere, p, {0.008f, 0.004f, 0.006f}, Hex(0xF2EDC2), 30);
}

void Onion(const Half& h) {
  struct Band {
    float inner, outer;
  };
  int i = 0;
  for (const Band& b : {Band{0.087f, 0.103f}, Band{0.065f, 0.081f}, Band{0.043f, 0.059f}, Band{0.021f, 0.037f}}) {
    // The number gives each band its own mesh, "onion.0" to "onion.3"; with a shared key they
    // would come out the same size.
    const std::string k = "onion." + std::to_string(i++);
    Swept(h, "Ring", Ring(h, k, b.inner, b.outer, 0.012f), {}, Hex(0xF6ECF6), 0.55f);
    // Covers the outer 0.003 of the band and is 0.0004 taller, so the coloured edge shows on top.
    Swept(h, "Rim", Ring(h, k + ".rim", b.outer - 0.003f, b.outer, 0.0124f), {}, Hex(0xA65BB3), 0.55f);
  }
}

void Potato(const Half& h) {
  const Coin slice{0.066f, 0.011f, Hex(0xB5874A), Hex(0xF2D582), Hex(0xF6DF9C), 0.92f, 0.5f};
  // The second and third slices have centres about 0.054 apart at a diameter of 0.066, so they
  // overlap. Their different lifts keep the tops out of one plane.
  for (const Spot& s : {Spot{0.04f, -0.058f, 0, 0}, Spot{0.086f, -0.004f, 0, 0.002f}, Spot{0.036f, 0.016f, 0, 0.004f},
                        Spot{0.064f, 0.068f, 0, 0.001f}})
    CoinSlice(h, s, slice, 0.3f);
}

void PurpleCabbage(const Half& h) { Leaf(h, "purple_cabbage", Hex(0x6C2C8A), Hex(0x9150B1), Hex(0xF1E2F6), 4); }

void PurplePotato(const Half& h) {
  const Coin slice{0.066f, 0.011f, Hex(0x38124E), Hex(0x7A35A8), Hex(0xB07AD6), 0.92f, 0.55f};
  for (const Spot& s : {Spot{0.04f, -0.058f, 0, 0}, Spot{0.086f, -0.004f, 0, 0.002f}, Spot{0.036f, 0.016f, 0, 0.004f},
                        Spot{0.064f, 0.068f, 0, 0.001f}}) {
    GameObject* c = CoinSlice(h, s, slice, 0.3f);
    Look(kit::Solid(c, "Swirl", MeshShape::Torus, {0, 0.0113f, 0}, {0.04f, 0.0012f, 0.04f}, Hex(0xC59BE2)), 0.3f);
  }
}

struct SauceLook {
  // The cap colour is used for the nozzle as well.
  Color body, cap, band;
};

// A squeeze bottle lying along z, nozzle away from the viewer.
void Sauce(const Half& h, const SauceLook& look) {
  // The bottle is built upright along y and laid down by the quarter turn about x, which takes +y
  // to +z and leaves the cut at x = 0 alone. Its height is the body's radius of 0.04, so the body
  // rests on y = 0. From foot to nozzle tip it measures 0.202 and runs from z = -0.1 to 0.102.
  GameObject* bottle = kit::Node(h.node, "Bottle", {0, 0.04f, -0.1f}, {90, 0, 0});
  const std::vector<Vec2> body{{0, 0},           {0.034f, 0},     {0.04f, 0.008f}, {0.04f, 0.12f},
                               {0.035f, 0.136f}, {0.017f, 0.15f}, {0, 0.15f}};
  // The sauces share these keys and so the same meshes; what tells them apart is the colour on the
  // renderers.
  Swept(h, "Body", Sweep(h, "sauce.body", body), {}, look.body, 0.7f, bottle);
  Swept(h, "Label", Ring(h, "sauce.label", 0.0396f, 0.0412f, 0.07f), {0, 0.03f, 0}, Hex(0xFFFBF2), 0.4f, bottle);
  // Lies within the label's length, which runs from 0.03 to 0.1, and reaches 0.0004 further out so
  // that it shows over it.
  Swept(h, "Band", Ring(h, "sauce.band", 0.0405f, 0.0416f, 0.016f), {0, 0.057f, 0}, look.band, 0.4f, bottle);
  // The cap begins 0.003 below the top of the body, and the nozzle 0.001 below the top of the cap,
  // so the joints stay closed.
  Swept(h, "Cap", Slab(h, "sauce.cap", 0.019f, 0.026f, 0.004f), {0, 0.147f, 0}, look.cap, 0.5f, bottle);
  const std::vector<Vec2> nozzle{{0, 0}, {0.009f, 0}, {0.003f, 0.03f}, {0, 0.03f}};
  Swept(h, "Nozzle", Sweep(h, "sauce.nozzle", nozzle), {0, 0.172f, 0}, look.cap, 0.5f, bottle);
}

void Sausage(const Half& h) {
  const Coin slice{0.058f, 0.015f, Hex(0x9E3A30), Hex(0xD0705C), Hex(0xD77A66), 0.88f, 0.1f};
  for (const Spot& s : {Spot{0.038f, -0.06f, 0, 0}, Spot{0.086f, -0.016f, 0, 0.002f}, Spot{0.036f, 0.01f, 0, 0.004f},
                        Spot{0.074f, 0.058f, 0, 0.001f}}) {
    GameObject* c = CoinSlice(h, s, slice, 0.45f);
    for (const Vec3& p : {Vec3{0.01f, 0.0156f, 0.006f}, Vec3{-0.008f, 0.0156f, 0.01f}, Vec3{-0.004f, 0.0156f, -0.011f}})
      Look(kit::Solid(c, "Fat", MeshShape::Sphere, p, {0.006f, 0.0015f, 0.006f}, Hex(0xF6D8CB)), 0.4f);
  }
}

void Shrimp(const Half& h) {
  GameObject* shrimp = LooseNode(h, "Shrimp", {0.056f, 0.013f, 0.002f});
  constexpr int kSegments = 8;
  constexpr float kCurl = 0.04f, kStep = 33.0f, kHead = 120.0f;
  for (int i = 0; i < kSegments; ++i) {
    // Runs from 120 degrees at the head down to -111 at the last segment, while the size falls
    // from 0.046 to 0.0236.
    const float deg = kHead - kStep * static_cast<float>(i);
    const float a = deg * kDeg2Rad;
    const float s = 0.046f - 0.0032f * static_cast<float>(i);
    // Long along the curl: the segment turns with its place on it.
    Look(kit::Solid(shrimp, "Segment", MeshShape::Sphere, {kCurl * std::cos(a), 0, kCurl * std::sin(a)},
                    {s * 0.8f, s * 0.55f, s}, i % 2 ? Hex(0xFFB896) : Hex(0xFF8358), {0, -deg, 0}),
         0.6f);
  }
  // One step past the last segment: 120 - 8 * 33 = -144 degrees. The open part of the curl, from
  // 120 round to 216, faces the cut.
  const float end = kHead - kStep * kSegments;
  const Vec3 tail{kCurl * std::cos(end * kDeg2Rad), 0, kCurl * std::sin(end * kDeg2Rad)};
  // Two blades from the same point, 30 degrees to either side of the curl's direction, form the
  // fan.
  for (float spread : {-30.0f, 30.0f})
    Look(kit::Solid(shrimp, "Tail", MeshShape::Sphere, tail, {0.014f, 0.005f, 0.03f}, Hex(0xF2542F),
                    {0, -end + spread, 0}),
         0.6f);
  const float head = kHead * kDeg2Rad;
  Look(kit::Solid(shrimp, "Eye", MeshShape::Sphere,
                  {kCurl * std::cos(head) - 0.006f, 0.011f, kCurl * std::sin(head) + 0.012f}, {0.007f, 0.007f, 0.007f},
                  Hex(0x2A1A14)),
       0.8f);
}

void Strawberry(const Half& h) {
  for (const Spot& s :
       {Spot{0.046f, -0.056f, 15, 0}, Spot{0.074f, 0.012f, -12, 0.002f}, Spot{0.036f, 0.066f, 28, 0.001f}}) {
    GameObject* slice = LooseNode(h, "Slice", {s.x, s.lift, s.z}, s.yaw);
    Look(kit::Solid(slice, "Rim", MeshShape::Cylinder, {0, 0.006f, 0}, {0.05f, 0.012f, 0.062f}, Hex(0xDD2C38)), 0.6f);
    Look(kit::Solid(slice, "Tip", MeshShape::Cone, {0, 0.006f, 0.036f}, {0.03f, 0.012f, 0.03f}, Hex(0xDD2C38),
                    {90, 0, 0}),
         0.6f);
    Look(kit::Solid(slice, "Flesh", MeshShape::Cylinder, {0, 0.0064f, 0.002f}, {0.034f, 0.012f, 0.046f}, Hex(0xFF98A0)),
         0.6f);
    Look(kit::Solid(slice, "Core", MeshShape::Cylinder, {0, 0.0125f, 0.002f}, {0.008f, 0.001f, 0.032f}, Hex(0xFFE6E8)),
         0.5f);
    for (int k = 0; k < 5; ++k) {
      // Seeds at 20, 90, 160, 230 and 300 degrees, on an oval between the edge of the flesh and
      // that of the rim.
      const float a = (20.0f + 70.0f * static_cast<float>(k)) * kDeg2Rad;
      Look(kit::Solid(slice, "Seed", MeshShape::Sphere, {0.021f * std::cos(a), 0.0122f, 0.026f * std::sin(a)},
                      {0.004f, 0.002f, 0.005f}, Hex(0xFFE066)),
           0.5f);
    }
  }
}

void Tomato(const Half& h) {
  Swept(h, "Skin", Slab(h, "tomato.skin", 0.106f, 0.019f, 0.004f), {}, Hex(0xD62A1E), 0.6f);
  Swept(h, "Flesh", Slab(h, "tomato.flesh", 0.094f, 0.0194f, 0.003f), {}, Hex(0xEE5A45), 0.55f);
  Swept(h, "Core", Slab(h, "tomato.core", 0.022f, 0.0197f, 0.002f), {}, Hex(0xF7A28E), 0.5f);
  // Two cells a half and four on the whole slice. The turn by -deg lays a cell's long z side along
  // the circle round the core.
  for (float deg : {38.0f, -38.0f}) {
    const float a = deg * kDeg2Rad;
    GameObject* cell = Part(h, "Cell", MeshShape::Sphere, {0.056f * std::cos(a), 0.0185f, 0.056f * std::sin(a)},
                            {0.028f, 0.003f, 0.046f}, Hex(0xF4B53C), {0, -deg, 0}, 0.75f);
    for (float z : {-0.012f, 0.0f, 0.012f})
      Look(kit::Solid(cell, "Seed", MeshShape::Sphere, {0.002f, 0.0014f, z}, {0.005f, 0.0018f, 0.004f}, Hex(0xFFF2B8)),
           0.6f);
  }
}

void Blueberry(const Half& h) {
  struct Berry {
    float x, y, z, d;
  };
  // The first five berries lie on the ground at about half their height; the sixth, at 0.046,
  // rests on top of them.
  for (const Berry& b : {Berry{0.03f, 0.021f, -0.05f, 0.044f}, Berry{0.074f, 0.02f, -0.026f, 0.042f},
                         Berry{0.028f, 0.022f, 0.0f, 0.046f}, Berry{0.072f, 0.019f, 0.026f, 0.04f},
                         Berry{0.034f, 0.021f, 0.05f, 0.044f}, Berry{0.05f, 0.046f, -0.012f, 0.04f}}) {
    GameObject* berry =
        Loose(h, "Berry", MeshShape::Sphere, {b.x, b.y, b.z}, {b.d, b.d * 0.92f, b.d}, Hex(0x3A4A9E), 0, 0.75f);
    // Slightly wider than the berry but much flatter, so it comes through as a pale band round the
    // middle and leaves the top dark.
    Look(
        kit::Solid(berry, "Bloom", MeshShape::Sphere, {0, 0, 0}, {b.d * 1.01f, b.d * 0.6f, b.d * 1.01f}, Hex(0x5A6BB8)),
        0.2f);
    Look(kit::Solid(berry, "Crown", MeshShape::Cylinder, {0, b.d * 0.44f, 0}, {b.d * 0.32f, 0.003f, b.d * 0.32f},
                    Hex(0x1F2452)),
         0.3f);
  }
}

// ---------------------------------------------------------------- table

struct Recipe {
  FoodsType type;
  // Called once for each side. A plain function pointer carries no data, which is why the sauces
  // have a small function each for their colours.
  void (*half)(const Half&);
  Vec3 bounds;  // the collider: width, height, depth
};

// The colours go in the order body, cap and nozzle, band.
void Sauce1(const Half& h) { Sauce(h, {Hex(0xE8322B), Hex(0xFFFFFF), Hex(0xE8322B)}); }
void Sauce2(const Half& h) { Sauce(h, {Hex(0xFFC61A), Hex(0xD7263D), Hex(0x9A6A00)}); }
void Sauce3(const Half& h) { Sauce(h, {Hex(0xFFF3D2), Hex(0x3F7CC4), Hex(0xA8905A)}); }
void Sauce5(const Half& h) { Sauce(h, {Hex(0x8A4520), Hex(0x2F2A26), Hex(0x3E1A08)}); }
void Sauce6(const Half& h) { Sauce(h, {Hex(0x8FD13C), Hex(0x3E6E10), Hex(0x3E6E10)}); }

// Shared by the foods laid out with CoinSlice.
constexpr Vec3 kSlice{0.22f, 0.03f, 0.22f};

// The registered builders keep references into this table, so it has to live as long as the
// program. A row left out would be filled with zeros and have a null function to call.
const Recipe kRecipes[kFoodsTypeCount] = {
    {FoodsType::apple, Apple, {0.222f, 0.024f, 0.222f}},
    {FoodsType::avocado, Avocado, {0.19f, 0.056f, 0.24f}},
    {FoodsType::bacon, Bacon, {0.24f, 0.025f, 0.2f}},
    {FoodsType::banana, Banana, kSlice},
    {FoodsType::beef, Beef, {0.21f, 0.036f, 0.21f}},
    {FoodsType::blueberry, Blueberry, {0.2f, 0.05f, 0.2f}},
    {FoodsType::cabbage, Cabbage, {0.23f, 0.02f, 0.23f}},
    {FoodsType::carrot, Carrot, kSlice},
    {FoodsType::cheese, Cheese, {0.22f, 0.014f, 0.22f}},
    {FoodsType::chicken, Chicken, {0.2f, 0.034f, 0.23f}},
    {FoodsType::cucumber, Cucumber, kSlice},
    {FoodsType::egg, Egg, {0.22f, 0.03f, 0.22f}},
    {FoodsType::fish, Fish, {0.17f, 0.026f, 0.25f}},
    {FoodsType::green_pepper, GreenPepper, {0.21f, 0.024f, 0.2f}},
    {FoodsType::onion, Onion, {0.21f, 0.014f, 0.21f}},
    {FoodsType::potato, Potato, kSlice},
    {FoodsType::purple_cabbage, PurpleCabbage, {0.23f, 0.02f, 0.23f}},
    {FoodsType::purple_potato, PurplePotato, kSlice},
    {FoodsType::sauce1, Sauce1, {0.085f, 0.085f, 0.205f}},
    {FoodsType::sauce2, Sauce2, {0.085f, 0.085f, 0.205f}},
    {FoodsType::sauce3, Sauce3, {0.085f, 0.085f, 0.205f}},
    {FoodsType::sauce5, Sauce5, {0.085f, 0.085f, 0.205f}},
    {FoodsType::sauce6, Sauce6, {0.085f, 0.085f, 0.205f}},
    {FoodsType::sausage, Sausage, kSlice},
    {FoodsType::shrimp, Shrimp, {0.22f, 0.026f, 0.2f}},
    {FoodsType::strawberry, Strawberry, {0.2f, 0.016f, 0.22f}},
    {FoodsType::tomato, Tomato, {0.214f, 0.022f, 0.214f}},
};

void BuildFood(GameObject& root, const Recipe& recipe) {
  // The side -1 comes first because child 0 has to be the half at x <= 0.
  for (int side : {-1, 1}) recipe.half(Half{kit::Node(&root, side < 0 ? "Half0" : "Half1"), side});
  auto* box = root.AddComponent<BoxCollider>();
  box->size = recipe.bounds;
  // Raised by half its height, the box stands on the model's origin: for the apple, 0.024 high
  // gives a centre at 0.012.
  box->center = {0, recipe.bounds.y * 0.5f, 0};
  root.AddComponent<Model>();
  root.AddComponent<FoodType>()->foodType = recipe.type;
}

}  // namespace

std::string FoodModelPath(FoodsType type) { return "FoodPrefabs/" + std::string(FoodsTypeName(type)); }

void RegisterFoodModels(ResourceStore& store) {
  // Registering builds nothing yet. The capture by reference outlasts the loop because it refers
  // to the row in the static table, not to a copy.
  for (const Recipe& recipe : kRecipes)
    store.RegisterPrefab(FoodModelPath(recipe.type), Prefab{std::string(FoodsTypeName(recipe.type)),
                                                            [&recipe](GameObject& root) { BuildFood(root, recipe); }});
}

}  // namespace bistrova::content
