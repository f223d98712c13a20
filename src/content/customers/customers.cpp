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

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

void Recolor(GameObject* part, const char* path, Color color) {
  if (GameObject* o = part->Find(path))
    if (auto* mesh = o->GetComponent<MeshRenderer>()) mesh->color = color;
}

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
  Solid(hat, "Band", MeshShape::Cylinder, {0, 0.8f * r, 0}, {1.78f * r, 0.34f * r, 1.78f * r}, white);
  Solid(hat, "Puff", MeshShape::Sphere, {0, 1.3f * r, 0}, {2.15f * r, 1.35f * r, 2.15f * r}, white);
  for (Vec3 at : {Vec3{0.55f, 1.2f, 0.25f}, Vec3{-0.55f, 1.2f, 0.25f}, Vec3{0, 1.25f, -0.55f}})
    Solid(hat, "Puff", MeshShape::Sphere, at * r, Vec3::One() * (1.2f * r), Color::Hex(0xF7F4EF));
  for (float x : {-0.86f * r, 0.86f * r})
    Solid(rig.skull, "Tuft", MeshShape::Sphere, {x, 0.45f * r, -0.12f * r}, {0.42f * r, 0.5f * r, 0.6f * r}, f.hair);
}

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
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Bow", MeshShape::Cone, {side * 0.035f, torso * 0.9f, Front(f) + 0.014f}, {0.05f, 0.065f, 0.02f},
          Color::Hex(0xC8373B), {0, 0, side * 90});
  // Bald on top, white tufts above the ears and at the back, a moustache.
  for (float x : {-0.86f * r, 0.86f * r})
    Solid(rig.skull, "Tuft", MeshShape::Sphere, {x, 0.18f * r, -0.25f * r}, {0.5f * r, 0.6f * r, 0.8f * r}, f.hair);
  Solid(rig.skull, "Tuft", MeshShape::Sphere, {0, 0.05f * r, -0.86f * r}, {1.4f * r, 0.7f * r, 0.5f * r}, f.hair);
  for (float side : {-1.0f, 1.0f})
    OnSkull(rig, "Moustache", MeshShape::Sphere, side * 0.13f * r, -0.3f * r, 0.04f * r,
            {0.34f * r, 0.16f * r, 0.16f * r}, f.hair, -side * 14);
  // Round glasses.
  const Color frame = Color::Hex(0x3B2A20);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* ring = OnSkull(rig, "Glasses", MeshShape::Torus, side * 0.36f * r, 0.1f * r, 0.08f * r,
                               {0.44f * r, 0.06f * r, 0.44f * r}, frame);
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
    const float tilt = 55.0f - 25.0f * static_cast<float>(i);  // towards the face when positive
    const float a = tilt * kDegrees;
    const Vec3 radial{0, std::cos(a), std::sin(a)};
    const float height = (1.05f - 0.1f * std::abs(static_cast<float>(i) - 2.0f)) * r;
    Solid(rig.skull, "Spike", MeshShape::Cone, radial * (r + height * 0.3f), {0.42f * r, height, 0.24f * r},
          i % 2 ? Color::Hex(0xFF3FA4) : Color::Hex(0xFF6CC0), {tilt, 0, 0});
  }
  // Open leather jacket over a white tee with a red star; silver studs.
  Solid(rig.body, "Tee", MeshShape::RoundedBox, {0, torso * 0.6f, Front(f)}, {0.12f, torso * 0.7f, 0.01f},
        Color::Hex(0xF5F5F5));
  Solid(rig.body, "Star", MeshShape::Sphere, {0, torso * 0.62f, Front(f) + 0.008f}, {0.05f, 0.05f, 0.015f},
        Color::Hex(0xE23B4A));
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Zip", MeshShape::Box, {side * 0.066f, torso * 0.6f, Front(f) + 0.004f},
          {0.012f, torso * 0.7f, 0.008f}, Color::Hex(0xC9CCD6));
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
  Solid(rig.body, "Hem", MeshShape::Torus, {0, -0.22f, 0}, {0.44f, 0.03f, 0.38f}, Color::Hex(0xFFFFFF));
  for (float side : {-1.0f, 1.0f})
    Solid(rig.body, "Collar", MeshShape::Sphere, {side * 0.04f, TorsoHeight(f) - 0.01f, Front(f)},
          {0.08f, 0.05f, 0.02f}, Color::Hex(0xFFFFFF), {0, 0, side * -20});
  // Hair with bangs, two pigtails with blue bows, freckles.
  Solid(rig.skull, "Hair", MeshShape::Sphere, {0, 0.15f * r, -0.12f * r}, Vec3::One() * (2.06f * r), f.hair);
  for (float x : {-0.32f * r, 0.0f, 0.32f * r})
    OnSkull(rig, "Bangs", MeshShape::Sphere, x, 0.7f * r, 0.05f * r, {0.46f * r, 0.3f * r, 0.26f * r}, f.hair);
  for (float side : {-1.0f, 1.0f}) {
    Solid(rig.skull, "Pigtail", MeshShape::Sphere, {side * 1.12f * r, 0.05f * r, -0.2f * r},
          {0.55f * r, 0.9f * r, 0.55f * r}, f.hair, {0, 0, side * 28});
    for (float lean : {-1.0f, 1.0f})
      Solid(rig.skull, "Bow", MeshShape::Cone, {side * 0.98f * r, 0.5f * r + lean * 0.09f * r, -0.22f * r},
            {0.16f * r, 0.2f * r, 0.1f * r}, Color::Hex(0x4DA3FF), {0, 0, lean > 0 ? 180.0f : 0.0f});
  }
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

const std::vector<Figure>& Figures() {
  static const std::vector<Figure> figures = [] {
    std::vector<Figure> all(kCustomerCount);
    Figure& kid = all[0];
    // The children are tall enough to hold the sandwich below the chin.
    kid.hip = 0.5f, kid.shoulder = 1.0f, kid.shoulderX = 0.16f, kid.armLength = 0.4f;
    kid.armThickness = 0.085f, kid.legThickness = 0.1f, kid.legX = 0.065f, kid.torsoDepth = 0.2f;
    kid.headRadius = 0.2f, kid.neck = 0.02f, kid.armOut = 6, kid.bounce = 1.3f, kid.tempo = 1.1f;
    kid.skin = Color::Hex(0xFFD9B8), kid.top = Color::Hex(0xFFFFFF), kid.bottom = Color::Hex(0x3D6FB6);
    kid.shoes = Color::Hex(0xFF7A5C), kid.hair = Color::Hex(0x7A4A2A);
    kid.dress = ChefKid;

    Figure& boss = all[1];
    boss.hip = 0.8f, boss.shoulder = 1.3f, boss.shoulderX = 0.18f, boss.armLength = 0.5f;
    boss.armThickness = 0.09f, boss.legThickness = 0.1f, boss.legX = 0.065f, boss.torsoDepth = 0.2f;
    boss.headRadius = 0.18f, boss.neck = 0.05f, boss.armOut = 4, boss.bounce = 0.8f;
    boss.skin = Color::Hex(0xF2C7A5), boss.top = Color::Hex(0x2F3E66), boss.bottom = Color::Hex(0x3A3A44);
    boss.shoes = Color::Hex(0x1E1E24), boss.hair = Color::Hex(0x2B1B17), boss.mouth = Color::Hex(0xD6334B);
    boss.dress = Businesswoman;

    Figure& grandpa = all[2];
    grandpa.hip = 0.72f, grandpa.shoulder = 1.2f, grandpa.shoulderX = 0.2f, grandpa.armLength = 0.47f;
    grandpa.legThickness = 0.12f, grandpa.legX = 0.085f, grandpa.torsoDepth = 0.28f, grandpa.neck = 0.03f,
    grandpa.headRadius = 0.19f;
    grandpa.headRest = {10, 0, 0}, grandpa.armOut = 6, grandpa.bounce = 0.55f, grandpa.tempo = 0.8f;
    grandpa.skin = Color::Hex(0xF5CFB0), grandpa.top = Color::Hex(0x6E8B5B), grandpa.bottom = Color::Hex(0xBFA98A);
    grandpa.shoes = Color::Hex(0x6B4A32), grandpa.hair = Color::Hex(0xEDEDED), grandpa.eyes = Color::Hex(0x3B2A20);
    grandpa.dress = Grandpa;

    Figure& punk = all[3];
    punk.hip = 0.84f, punk.shoulder = 1.36f, punk.shoulderX = 0.2f, punk.armLength = 0.52f;
    punk.legThickness = 0.115f, punk.legX = 0.08f, punk.torsoDepth = 0.22f, punk.headRadius = 0.18f;
    punk.neck = 0.05f, punk.armOut = 7, punk.bounce = 1.1f, punk.tempo = 1.15f;
    punk.skin = Color::Hex(0xE8B48F), punk.top = Color::Hex(0x24232A), punk.bottom = Color::Hex(0x4A6FA5);
    punk.shoes = Color::Hex(0x141414), punk.hair = Color::Hex(0x3A2A2A), punk.mouth = Color::Hex(0x7A2E3A);
    punk.dress = Punk;

    Figure& girl = all[4];
    girl.hip = 0.48f, girl.shoulder = 0.98f, girl.shoulderX = 0.15f, girl.armLength = 0.39f;
    girl.armThickness = 0.08f, girl.legThickness = 0.095f, girl.legX = 0.06f, girl.torsoDepth = 0.19f;
    girl.headRadius = 0.2f, girl.neck = 0.02f, girl.armOut = 8, girl.bounce = 1.4f, girl.tempo = 1.15f;
    girl.skin = Color::Hex(0xFFE0C7), girl.top = Color::Hex(0xFFC94A), girl.bottom = Color::Hex(0xFFC94A);
    girl.shoes = Color::Hex(0xE23B4A), girl.hair = Color::Hex(0xB5542B), girl.eyes = Color::Hex(0x3A2418);
    girl.dress = PigtailGirl;

    Figure& beard = all[5];
    beard.hip = 0.82f, beard.shoulder = 1.38f, beard.shoulderX = 0.25f, beard.armLength = 0.52f;
    beard.armThickness = 0.12f, beard.legThickness = 0.145f, beard.legX = 0.1f, beard.torsoDepth = 0.3f;
    beard.neck = 0.04f, beard.headRadius = 0.19f, beard.armOut = 6, beard.bounce = 0.9f, beard.tempo = 0.95f;
    beard.skin = Color::Hex(0xE9B792), beard.top = Color::Hex(0xC8373B), beard.bottom = Color::Hex(0x2F4A73);
    beard.shoes = Color::Hex(0x5A3A22), beard.hair = Color::Hex(0x6B4226), beard.mouth = Color::Hex(0x7A2E22);
    beard.dress = BeardedMan;

    for (int i = 0; i < kCustomerCount; ++i) all[static_cast<size_t>(i)].name = "customer_" + std::to_string(i);
    return all;
  }();
  return figures;
}

}  // namespace

std::string CustomerTemplatePath(int model) { return "Customers/customer_" + std::to_string(model); }

void RegisterCustomers(ResourceStore& store) {
  for (int i = 0; i < kCustomerCount; ++i) {
    const Figure& figure = Figures()[static_cast<size_t>(i)];
    AnimatorControllerPtr controller = CustomerController(figure);
    store.RegisterPrefab(CustomerTemplatePath(i), Prefab{figure.name, [&figure, controller](GameObject& root) {
                                                           BuildCustomer(root, figure, controller);
                                                         }});
  }
}

std::vector<const Prefab*> LoadCustomerTemplates() {
  std::vector<const Prefab*> templates;
  for (int i = 0; i < kCustomerCount; ++i) templates.push_back(Resources::LoadPrefab(CustomerTemplatePath(i)));
  return templates;
}

}  // namespace bistrova::content
