// Who comes to the shop: a kid in a chef's hat, a businesswoman, a grandpa with glasses, a
// punk with a mohawk, a girl with pigtails and a bearded man in a beanie.
#include "content/customers/customers.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/customers/customer_rig.h"
#include "content/scenes/kit.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace bistrova::content {

namespace {

using namespace kit;

// Turns a table of proportions and colours into six customer prefabs. Each row becomes a figure in
// a list that is built once and kept for the whole run; registration pairs each figure with its
// animation controller in a callback that builds the customer when given a root. During that build
// the row's dress function gets the finished parts and adds clothes, hair and props to them. Body
// clothes are placed by torso height and depth, while things on the head are mostly measured in
// head radii, so they follow the proportions of the figure.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// A missing path or a part without a renderer is passed over silently, so renaming the "Limb"
// solid in the rig would leave the legs in the trousers' colour with no error.
void Recolor(GameObject* part, const char* path, Color color) {
  if (GameObject* o = part->Find(path))
    if (auto* mesh = o->GetComponent<MeshRenderer>()) mesh->color = color;
}

// Has to match the torso height in BuildCustomer. It is measured from the Body node at the hips:
// the kid's 1.0 - 0.5 + 0.02 gives 0.52.
float TorsoHeight(const Figure& f) { return f.shoulder - f.hip + 0.02f; }
float Front(const Figure& f) { return f.torsoDepth * 0.5f + 0.004f; }

// Something worn on the face or the scalp.
GameObject* OnSkull(Rig& rig, const char* name, MeshShape shape, float x, float y, float lift, Vec3 size, Color color,
                    float roll = 0) {
  return OnHeadSolid(rig.skull, name, shape, rig.figure->headRadius, x, y, lift, size, color, roll);
}

void Buttons(Rig& rig, int count, float x, Color color) {
  const Figure& f = *rig.figure;
  for (int i = 0; i < count; ++i)
    Solid(rig.body, "Button", MeshShape::Sphere, {x, TorsoHeight(f) * (0.25f + 0.2f * static_cast<float>(i)), Front(f)},
          {0.028f, 0.028f, 0.014f}, color);
}

// Bares the legs by recolouring them, then adds socks 8% wider than the leg so that they cover it.
// A sock spans 0.075 to 0.165 above the floor, and its lower edge is hidden in the shoe, which
// reaches 0.09.
void Socks(Rig& rig, Color skin, Color socks) {
  const Figure& f = *rig.figure;
  for (GameObject* leg : {rig.legL, rig.legR}) {
    Recolor(leg, "Limb", skin);
    Solid(leg, "Sock", MeshShape::Cylinder, {0, -f.hip + 0.12f, 0},
          {f.legThickness * 1.08f, 0.09f, f.legThickness * 1.08f}, socks);
  }
}

// --- the six

void ChefKid(Rig& rig) {
  const Figure& f = *rig.figure;
  const float r = f.headRadius;
  const Color white = Color::Hex(0xFFFFFF);
  Socks(rig, f.skin, white);
  // Socks has just turned the whole leg to skin, so the shorts are separate solids over its top;
  // they hang from the leg and swing with it.
  for (GameObject* leg : {rig.legL, rig.legR})
    Solid(leg, "Shorts", MeshShape::Capsule, {0, -0.08f, 0}, {f.legThickness * 1.35f, 0.2f, f.legThickness * 1.35f},
          f.bottom);
  // A double-breasted little chef's jacket with a red neckerchief.
  for (float x : {-0.045f, 0.045f}) Buttons(rig, 3, x, Color::Hex(0x3A3A3A));
  const float neck = TorsoHeight(f) + 0.01f;
  Solid(rig.body, "Scarf", MeshShape::Cone, {0, neck - 0.06f, Front(f) + 0.01f}, {0.15f, 0.12f, 0.03f},
        Color::Hex(0xE84A3C), {180, 0, 0});
  Solid(rig.body, "Knot", MeshShape::Sphere, {0, neck - 0.01f, Front(f) + 0.01f}, {0.06f, 0.05f, 0.05f},
        Color::Hex(0xC93A2E));
  // The tall puffed hat, a little askew.
  GameObject* hat = Node(rig.skull, "ChefHat", {0, 0, 0}, {-6, 0, 7});
  // The band's lower edge is at 0.8r - 0.17r = 0.63r, where the head is about 1.55r across, so a
  // width of 1.78r goes round it.
  Solid(hat, "Band", MeshShape::Cylinder, {0, 0.8f * r, 0}, {1.78f * r, 0.34f * r, 1.78f * r}, white);
  Solid(hat, "Puff", MeshShape::Sphere, {0, 1.3f * r, 0}, {2.15f * r, 1.35f * r, 2.15f * r}, white);
  for (Vec3 at : {Vec3{0.55f, 1.2f, 0.25f}, Vec3{-0.55f, 1.2f, 0.25f}, Vec3{0, 1.25f, -0.55f}})
    Solid(hat, "Puff", MeshShape::Sphere, at * r, Vec3::One() * (1.2f * r), Color::Hex(0xF7F4EF));
  for (float x : {-0.86f * r, 0.86f * r})
    Solid(rig.skull, "Tuft", MeshShape::Sphere, {x, 0.45f * r, -0.12f * r}, {0.42f * r, 0.5f * r, 0.6f * r}, f.hair);
}

// The hair is a sphere slightly larger than the head, radius 1.025r, moved up and back. In front
// it ends near 0.92r, inside the skull, so the face stays bare; on top it reaches 1.145r and
// covers the scalp.
void Businesswoman(Rig& rig) {
  const Figure& f = *rig.figure;
  const float r = f.headRadius;
  const float torso = TorsoHeight(f);
  for (GameObject* leg : {rig.legL, rig.legR}) Recolor(leg, "Limb", Color::Hex(0xE2B08E));
  Solid(rig.body, "Skirt", MeshShape::RoundedBox, {0, -0.15f, 0},
        {f.shoulderX * 2 - 0.03f, 0.38f, f.torsoDepth * 0.98f}, f.bottom);
  // Blazer over a white blouse, a gold brooch.
  Solid(rig.body, "Blouse", MeshShape::RoundedBox, {0, torso * 0.74f, Front(f)}, {0.11f, 0.2f, 0.01f},
        Color::Hex(0xFFFFFF));
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Lapel", MeshShape::RoundedBox, {side * 0.052f, torso * 0.7f, Front(f) + 0.006f},
          {0.04f, 0.24f, 0.012f}, Color::Hex(0x24305A), {0, 0, side * 18});
  Buttons(rig, 2, 0, Color::Hex(0xE0B84A));
  Solid(rig.body, "Brooch", MeshShape::Sphere, {0.1f, torso * 0.8f, Front(f) + 0.008f}, {0.035f, 0.035f, 0.02f},
        Color::Hex(0xFFD45C));
  // A sleek bob with a side fringe and a bun.
  Solid(rig.skull, "Hair", MeshShape::Sphere, {0, 0.12f * r, -0.1f * r}, Vec3::One() * (2.05f * r), f.hair);
  OnSkull(rig, "Fringe", MeshShape::Sphere, -0.35f * r, 0.8f * r, 0.02f * r, {1.0f * r, 0.4f * r, 0.45f * r}, f.hair,
          22);
  Solid(rig.skull, "Bun", MeshShape::Sphere, {0, 0.72f * r, -0.8f * r}, Vec3::One() * (0.9f * r), f.hair);
  // The pitch of -50 turns the ring's axis from straight up to up and back, close to the direction
  // from the skull's centre to the bun.
  Solid(rig.skull, "Tie", MeshShape::Torus, {0, 0.5f * r, -0.62f * r}, {0.7f * r, 0.12f * r, 0.7f * r},
        Color::Hex(0xD6334B), {-50, 0, 0});
  for (float x : {-0.98f * r, 0.98f * r})
    Solid(rig.skull, "Earring", MeshShape::Sphere, {x, -0.32f * r, 0.05f * r}, Vec3::One() * (0.14f * r),
          Color::Hex(0xFFD45C));
}

void Grandpa(Rig& rig) {
  const Figure& f = *rig.figure;
  const float r = f.headRadius;
  const float torso = TorsoHeight(f);
  // A buttoned cardigan with pockets, a bow tie.
  Buttons(rig, 3, 0, Color::Hex(0xF2E6C8));
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Pocket", MeshShape::RoundedBox, {side * 0.1f, torso * 0.26f, Front(f)}, {0.09f, 0.08f, 0.012f},
          Color::Hex(0x5C7A4C));
  Solid(rig.body, "Collar", MeshShape::RoundedBox, {0, torso * 0.9f, Front(f)}, {0.12f, 0.08f, 0.012f},
        Color::Hex(0xFFFFFF));
  // A roll of 90 either way points the cones' tips at each other; at 0.035 from the middle and
  // 0.065 long they almost meet there.
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Bow", MeshShape::Cone, {side * 0.035f, torso * 0.9f, Front(f) + 0.014f}, {0.05f, 0.065f, 0.02f},
          Color::Hex(0xC8373B), {0, 0, side * 90});
  // Bald on top, white tufts above the ears and at the back, a moustache.
  for (float x : {-0.86f * r, 0.86f * r})
    Solid(rig.skull, "Tuft", MeshShape::Sphere, {x, 0.18f * r, -0.25f * r}, {0.5f * r, 0.6f * r, 0.8f * r}, f.hair);
  Solid(rig.skull, "Tuft", MeshShape::Sphere, {0, 0.05f * r, -0.86f * r}, {1.4f * r, 0.7f * r, 0.5f * r}, f.hair);
  // The halves overlap in the middle, and the mirrored roll makes their outer ends droop.
  for (float side : {-1.0f, 1.0f})
    OnSkull(rig, "Moustache", MeshShape::Sphere, side * 0.13f * r, -0.3f * r, 0.04f * r,
            {0.34f * r, 0.16f * r, 0.16f * r}, f.hair, -side * 14);
  // Round glasses.
  const Color frame = Color::Hex(0x3B2A20);
  for (float side : {-1.0f, 1.0f}) {
    // The centres repeat those of the eyes in the rig, 0.36r to the side and 0.1r up; move both
    // together.
    GameObject* ring = OnSkull(rig, "Glasses", MeshShape::Torus, side * 0.36f * r, 0.1f * r, 0.08f * r,
                               {0.44f * r, 0.06f * r, 0.44f * r}, frame);
    // A torus lies flat, so it needs 90 degrees more pitch to stand before the eye. Adding to the
    // angles, instead of setting them, keeps the yaw that follows the head's curve.
    ring->SetLocalEulerAngles(ring->localEulerAngles() + Vec3{90, 0, 0});
  }
  OnSkull(rig, "Bridge", MeshShape::Cylinder, 0, 0.14f * r, 0.08f * r, {0.04f * r, 0.3f * r, 0.04f * r}, frame, 90);
}

void Punk(Rig& rig) {
  const Figure& f = *rig.figure;
  const float r = f.headRadius;
  const float torso = TorsoHeight(f);
  // The mohawk: a row of spikes from the brow to the nape.
  for (int i = 0; i < 6; ++i) {
    // Runs 55, 30, 5, -20, -45, -70. The same angle sets the spike's place in the middle plane and
    // its pitch, so each one points straight out of the skull.
    const float tilt = 55.0f - 25.0f * static_cast<float>(i);  // towards the face when positive
    const float a = tilt * kDegrees;
    const Vec3 radial{0, std::cos(a), std::sin(a)};
    // Tallest at i = 2, close to the crown, with 1.05r; the first spike gets 0.85r and the last
    // 0.75r.
    const float height = (1.05f - 0.1f * std::abs(static_cast<float>(i) - 2.0f)) * r;
    // The centre is only 0.3 of the height above the scalp, so the lowest fifth is buried and no
    // gap shows under the flat base.
    Solid(rig.skull, "Spike", MeshShape::Cone, radial * (r + height * 0.3f), {0.42f * r, height, 0.24f * r},
          i % 2 ? Color::Hex(0xFF3FA4) : Color::Hex(0xFF6CC0), {tilt, 0, 0});
  }
  // Open leather jacket over a white tee with a red star; silver studs.
  Solid(rig.body, "Tee", MeshShape::RoundedBox, {0, torso * 0.6f, Front(f)}, {0.12f, torso * 0.7f, 0.01f},
        Color::Hex(0xF5F5F5));
  Solid(rig.body, "Star", MeshShape::Sphere, {0, torso * 0.62f, Front(f) + 0.008f}, {0.05f, 0.05f, 0.015f},
        Color::Hex(0xE23B4A));
  // The tee is 0.12 wide; a zip 0.012 wide centred at 0.066 starts exactly at its edge.
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Zip", MeshShape::Box, {side * 0.066f, torso * 0.6f, Front(f) + 0.004f},
          {0.012f, torso * 0.7f, 0.008f}, Color::Hex(0xC9CCD6));
  // Children of the arms, so they move with them. With a thickness of 0.1 their height is 0.05,
  // the top of the sleeve's round end.
  for (GameObject* arm : {rig.armL, rig.armR})
    for (int i = 0; i < 3; ++i)
      Solid(arm, "Stud", MeshShape::Sphere, {0, 0.02f + f.armThickness * 0.3f, -0.03f + 0.03f * static_cast<float>(i)},
            Vec3::One() * 0.025f, Color::Hex(0xD8D8E0));
  // Ripped jeans and heavy boots.
  for (GameObject* leg : {rig.legL, rig.legR}) {
    Solid(leg, "Rip", MeshShape::Box, {0, -f.hip * 0.5f, f.legThickness * 0.48f}, {0.07f, 0.028f, 0.01f}, f.skin);
    Solid(leg, "Boot", MeshShape::Cylinder, {0, -f.hip + 0.13f, 0},
          {f.legThickness * 1.2f, 0.18f, f.legThickness * 1.2f}, f.shoes);
  }
  Solid(rig.skull, "Earring", MeshShape::Torus, {-0.99f * r, -0.26f * r, 0}, {0.22f * r, 0.05f * r, 0.22f * r},
        Color::Hex(0xD8D8E0), {0, 0, 90});
}

void PigtailGirl(Rig& rig) {
  const Figure& f = *rig.figure;
  const float r = f.headRadius;
  Socks(rig, f.skin, Color::Hex(0xFFFFFF));
  // A yellow dress with a flared skirt and a white collar.
  Solid(rig.body, "Skirt", MeshShape::Cone, {0, -0.06f, 0}, {0.44f, 0.34f, 0.38f}, f.top);
  // The skirt's cone ends at -0.06 - 0.17 = -0.23, so the ring, as wide and deep as its base,
  // trims the lower edge.
  Solid(rig.body, "Hem", MeshShape::Torus, {0, -0.22f, 0}, {0.44f, 0.03f, 0.38f}, Color::Hex(0xFFFFFF));
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Collar", MeshShape::Sphere, {side * 0.04f, TorsoHeight(f) - 0.01f, Front(f)},
          {0.08f, 0.05f, 0.02f}, Color::Hex(0xFFFFFF), {0, 0, side * -20});
  // Hair with bangs, two pigtails with blue bows, freckles.
  Solid(rig.skull, "Hair", MeshShape::Sphere, {0, 0.15f * r, -0.12f * r}, Vec3::One() * (2.06f * r), f.hair);
  for (float x : {-0.32f * r, 0.0f, 0.32f * r})
    OnSkull(rig, "Bangs", MeshShape::Sphere, x, 0.7f * r, 0.05f * r, {0.46f * r, 0.3f * r, 0.26f * r}, f.hair);
  for (float side : {-1.0f, 1.0f}) {
    // The mirrored roll swings the lower ends away from the head.
    Solid(rig.skull, "Pigtail", MeshShape::Sphere, {side * 1.12f * r, 0.05f * r, -0.2f * r},
          {0.55f * r, 0.9f * r, 0.55f * r}, f.hair, {0, 0, side * 28});
    // Two cones, the upper one turned upside down, meet tip to tip: each is 0.09r from the knot
    // and 0.1r to its tip, so they overlap slightly.
    for (float lean : {-1.0f, 1.0f})
      Solid(rig.skull, "Bow", MeshShape::Cone, {side * 0.98f * r, 0.5f * r + lean * 0.09f * r, -0.22f * r},
            {0.16f * r, 0.2f * r, 0.1f * r}, Color::Hex(0x4DA3FF), {0, 0, lean > 0 ? 180.0f : 0.0f});
  }
  // The parity of i lifts the middle freckle, giving heights of -0.04r, 0.01r and -0.04r instead
  // of a straight row.
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i)
      OnSkull(rig, "Freckle", MeshShape::Sphere, side * (0.5f + 0.09f * static_cast<float>(i)) * r,
              (-0.04f + 0.05f * static_cast<float>(i % 2)) * r, 0.005f * r, Vec3::One() * (0.05f * r),
              Color::Hex(0xC9825A));
}

void BeardedMan(Rig& rig) {
  const Figure& f = *rig.figure;
  const float r = f.headRadius;
  const float torso = TorsoHeight(f);
  // A red flannel shirt: dark checks across the body and round the sleeves.
  const Color check = Color::Hex(0x3A1F22);
  for (int i = 0; i < 4; ++i)
    Solid(rig.body, "Check", MeshShape::Box, {0, torso * (0.2f + 0.2f * static_cast<float>(i)), 0},
          {f.shoulderX * 2 - 0.015f, 0.025f, f.torsoDepth + 0.006f}, check);
  // These stand 4 mm proud of the torso in front and behind, the level stripes 3 mm. The
  // difference keeps their faces from lying in one plane and flickering where they cross.
  for (float x : {-0.09f, 0.09f})
    Solid(rig.body, "Check", MeshShape::Box, {x, torso * 0.5f + 0.04f, 0},
          {0.025f, torso * 0.9f, f.torsoDepth + 0.008f}, check);
  for (GameObject* arm : {rig.armL, rig.armR})
    for (float y : {-0.16f, -0.32f})
      Solid(arm, "Check", MeshShape::Torus, {0, y, 0}, {f.armThickness * 1.08f, 0.025f, f.armThickness * 1.08f}, check);
  // The beard frames the mouth; sideburns and a moustache.
  Solid(rig.skull, "Beard", MeshShape::Sphere, {0, -1.0f * r, 0.45f * r}, {1.5f * r, 0.95f * r, 1.0f * r}, f.hair);
  for (float side : {-1.0f, 1.0f}) {
    Solid(rig.skull, "Jaw", MeshShape::Sphere, {side * 0.62f * r, -0.62f * r, 0.3f * r},
          {0.55f * r, 0.8f * r, 0.6f * r}, f.hair);
    Solid(rig.skull, "Sideburn", MeshShape::Sphere, {side * 0.86f * r, -0.2f * r, 0.1f * r},
          {0.36f * r, 0.9f * r, 0.5f * r}, f.hair);
  }
  for (float side : {-1.0f, 1.0f})
    OnSkull(rig, "Moustache", MeshShape::Sphere, side * 0.14f * r, -0.3f * r, 0.04f * r,
            {0.38f * r, 0.17f * r, 0.17f * r}, f.hair, -side * 12);
  // A green beanie with a folded band and a pompom.
  GameObject* beanie = Node(rig.skull, "Beanie", {}, {-12, 0, 0});
  Solid(beanie, "Cap", MeshShape::Sphere, {0, 0.72f * r, -0.1f * r}, {2.08f * r, 1.3f * r, 1.96f * r},
        Color::Hex(0x3E8E5E));
  Solid(beanie, "Band", MeshShape::Torus, {0, 0.68f * r, -0.04f * r}, {1.94f * r, 0.3f * r, 1.94f * r},
        Color::Hex(0x2F6E48));
  Solid(beanie, "Pompom", MeshShape::Sphere, {0, 1.42f * r, -0.12f * r}, Vec3::One() * (0.5f * r),
        Color::Hex(0xF2F2F2));
}

// The six customers' figures, tuned by eye: proportions in metres, the head's rest tilt
// and the arms' hang in degrees, the height of hops, the speed of reactions, colours
// 0xRRGGBB. The children are tall enough to hold the sandwich below the chin.
struct FigureRow {
  // The table fills these by position, and neighbours share a type, so swapping two fields without
  // swapping the columns still compiles. The row's index is the model number, so rows must keep
  // their order.
  float hip, shoulder, shoulderX, armLength, armThickness, legThickness, legX, torsoDepth, headRadius, neck;
  float headTilt, armOut, bounce, tempo;
  unsigned skin, top, bottom, shoes, hair, eyes, mouth;
  void (*dress)(Rig&);
};
// clang-format off
constexpr FigureRow kFigures[kCustomerCount] = {
  // hip    shoulder shoulderX arm    armT    legT    legX    depth  head   neck   tilt out bounce tempo
  // skin      top       bottom    shoes     hair      eyes      mouth     dress
  {  0.5f,  1.0f,    0.16f,    0.4f,  0.085f, 0.1f,   0.065f, 0.2f,  0.2f,  0.02f, 0,   6,  1.3f,  1.1f,
     0xFFD9B8, 0xFFFFFF, 0x3D6FB6, 0xFF7A5C, 0x7A4A2A, 0x2B1D16, 0x8A3A2E, ChefKid},
  {  0.8f,  1.3f,    0.18f,    0.5f,  0.09f,  0.1f,   0.065f, 0.2f,  0.18f, 0.05f, 0,   4,  0.8f,  1.0f,
     0xF2C7A5, 0x2F3E66, 0x3A3A44, 0x1E1E24, 0x2B1B17, 0x2B1D16, 0xD6334B, Businesswoman},
  {  0.72f, 1.2f,    0.2f,     0.47f, 0.1f,   0.12f,  0.085f, 0.28f, 0.19f, 0.03f, 10,  6,  0.55f, 0.8f,
     0xF5CFB0, 0x6E8B5B, 0xBFA98A, 0x6B4A32, 0xEDEDED, 0x3B2A20, 0x8A3A2E, Grandpa},
  {  0.84f, 1.36f,   0.2f,     0.52f, 0.1f,   0.115f, 0.08f,  0.22f, 0.18f, 0.05f, 0,   7,  1.1f,  1.15f,
     0xE8B48F, 0x24232A, 0x4A6FA5, 0x141414, 0x3A2A2A, 0x2B1D16, 0x7A2E3A, Punk},
  {  0.48f, 0.98f,   0.15f,    0.39f, 0.08f,  0.095f, 0.06f,  0.19f, 0.2f,  0.02f, 0,   8,  1.4f,  1.15f,
     0xFFE0C7, 0xFFC94A, 0xFFC94A, 0xE23B4A, 0xB5542B, 0x3A2418, 0x8A3A2E, PigtailGirl},
  {  0.82f, 1.38f,   0.25f,    0.52f, 0.12f,  0.145f, 0.1f,   0.3f,  0.19f, 0.04f, 0,   6,  0.9f,  0.95f,
     0xE9B792, 0xC8373B, 0x2F4A73, 0x5A3A22, 0x6B4226, 0x2B1D16, 0x7A2E22, BeardedMan},
};
// clang-format on

Figure FigureFrom(const FigureRow& row, int model) {
  // Fields without a column, such as the cheeks' colour, keep the defaults of Figure. A new column
  // has no effect until it is copied here.
  Figure f;
  f.name = "customer_" + std::to_string(model);
  f.hip = row.hip;
  f.shoulder = row.shoulder;
  f.shoulderX = row.shoulderX;
  f.armLength = row.armLength;
  f.armThickness = row.armThickness;
  f.legThickness = row.legThickness;
  f.legX = row.legX;
  f.torsoDepth = row.torsoDepth;
  f.headRadius = row.headRadius;
  f.neck = row.neck;
  f.headRest = {row.headTilt, 0, 0};
  f.armOut = row.armOut;
  f.bounce = row.bounce;
  f.tempo = row.tempo;
  f.skin = Color::Hex(row.skin);
  f.top = Color::Hex(row.top);
  f.bottom = Color::Hex(row.bottom);
  f.shoes = Color::Hex(row.shoes);
  f.hair = Color::Hex(row.hair);
  f.eyes = Color::Hex(row.eyes);
  f.mouth = Color::Hex(row.mouth);
  // A null pointer would become an empty function, which BuildCustomer skips.
  f.dress = row.dress;
  return f;
}

// Built on the first call and never changed afterwards, so references to its elements stay valid
// until the program ends. RegisterCustomers depends on that.
const std::vector<Figure>& Figures() {
  static const std::vector<Figure> figures = [] {
    std::vector<Figure> all;
    for (int i = 0; i < kCustomerCount; ++i) all.push_back(FigureFrom(kFigures[i], i));
    return all;
  }();
  return figures;
}

}  // namespace

// Registration and loading both take the path from here, which keeps them in step.
std::string CustomerTemplatePath(int model) { return "Customers/customer_" + std::to_string(model); }

void RegisterCustomers(ResourceStore& store) {
  for (int i = 0; i < kCustomerCount; ++i) {
    const Figure& figure = Figures()[static_cast<size_t>(i)];
    AnimatorControllerPtr controller = CustomerController(figure);
    // figure is a reference into the static list, so the captured reference outlives this loop.
    // The controller is captured by value, and every customer built from this prefab gets that
    // same one.
    store.RegisterPrefab(CustomerTemplatePath(i), Prefab{figure.name, [&figure, controller](GameObject& root) {
                                                           BuildCustomer(root, figure, controller);
                                                         }});
  }
}

// RegisterCustomers must have run first, as it is what puts prefabs under these paths. Entry i is
// model i.
std::vector<const Prefab*> LoadCustomerTemplates() {
  std::vector<const Prefab*> templates;
  for (int i = 0; i < kCustomerCount; ++i) templates.push_back(Resources::LoadPrefab(CustomerTemplatePath(i)));
  return templates;
}

}  // namespace bistrova::content
