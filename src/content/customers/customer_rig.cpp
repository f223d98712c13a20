// The body, limbs, head and the four faces of a customer.
#include "content/customers/customer_rig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "content/scenes/kit.h"
#include "order/anima_controller.h"
#include "platform/render.h"

namespace bistrova::content {

namespace {

using namespace kit;

// Assembles a customer from primitive solids hung from pivot nodes, so that clips can swing the
// limbs and head. Face parts are given as points in a plane before the head and projected onto its
// sphere by the same surface helpers the dress functions use. The build starts at the shadow and
// legs, ends with the head and its four faces, then hands the collected parts to the figure's
// dress function. The root's animator and face controller come last, and they rely on the node
// names and face order set up here.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
const Color kEyeShine = Color::White();

// --- face features, in the head's space (centre at the origin, face towards +z)

GameObject* Feature(GameObject* face, const char* name, MeshShape shape, float r, float x, float y, Vec3 size,
                    Color color, float roll = 0) {
  // The lift of a quarter of the depth leaves another quarter sunk in the skull, so the piece
  // stays attached while most of it stands out.
  return OnHeadSolid(face, name, shape, r, x, y, size.z * 0.25f, size, color, roll);
}

// A stroke along a circle arc on the face: its centre (cx, cy), radius, from..to degrees
// (0 is +x, 90 up), drawn as a few capsules chord by chord.
GameObject* Arc(GameObject* face, const char* name, float r, float cx, float cy, float radius, float from, float to,
                float thickness, Color color) {
  GameObject* arc = Node(face, name);
  // At most 28 degrees a stroke, and at least two strokes: the smile's 140 degrees give 5, the
  // waiting mouth's 28 would give 1 and is raised to 2.
  const int pieces = std::max(2, static_cast<int>(std::ceil(std::abs(to - from) / 28.0f)));
  auto at = [&](int i) {
    const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(pieces)) * kDegrees;
    return Vec2{cx + radius * std::cos(a), cy + radius * std::sin(a)};
  };
  for (int i = 0; i < pieces; ++i) {
    const Vec2 a = at(i), b = at(i + 1);
    const Vec2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const float chord = std::hypot(b.x - a.x, b.y - a.y);
    // A capsule stands along y, so a level chord needs a roll of -90. Its length below gets one
    // extra thickness so that the round ends overlap at the joints.
    const float roll = std::atan2(b.y - a.y, b.x - a.x) / kDegrees - 90.0f;
    Feature(arc, "Stroke", MeshShape::Capsule, r, mid.x, mid.y, {thickness, chord + thickness, thickness * 0.6f}, color,
            roll);
  }
  return arc;
}

// A wide-open mouth: flat along the top, round below, laid on the head's surface.
GameObject* OpenMouth(GameObject* face, float r, float cy, float width, float depth, Color color) {
  auto mesh = std::make_shared<Mesh>();
  constexpr int kSteps = 14;
  auto add = [&](float x, float y) {
    // The lift must exceed how far the flat triangles sag under the curve. With r 0.2 the longest
    // spoke, 0.34r, sags about 0.34 * 0.34 * r / 8 = 2.9 mm, against 4 mm of lift.
    Vec3 p = OnHead(r, x, y, 0.004f);
    mesh->positions.push_back(p);
    mesh->normals.push_back(p.Normalized());
  };
  // Point 0 is the hub on the top edge; rim points 1 to 15 follow from the left corner through the
  // bottom to the right corner.
  add(0, cy);
  for (int i = 0; i <= kSteps; ++i) {
    const float a = std::numbers::pi_v<float> * (1.0f + static_cast<float>(i) / kSteps);
    add(0.5f * width * std::cos(a), cy + depth * std::sin(a));
  }
  // Both windings: the mouth reads from any angle the camera takes.
  for (uint32_t i = 1; i <= kSteps; ++i) mesh->indices.insert(mesh->indices.end(), {0, i, i + 1, 0, i + 1, i});
  GameObject* o = Node(face, "Mouth");
  MeshRenderer* renderer = AddMesh(o, MeshShape::Custom, {1, 1, 1}, color);
  renderer->mesh = mesh;
  renderer->glossiness = 0.1f;
  // The tongue in the lower half.
  Feature(o, "Tongue", MeshShape::Sphere, r, 0, cy - depth * 0.62f, {width * 0.42f, depth * 0.42f, 0.012f},
          Color::Hex(0xFF7D8E));
  return o;
}

GameObject* Eyes(GameObject* face, const Figure& f, float height) {
  const float r = f.headRadius;
  GameObject* eyes = Node(face, "Eyes");
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -0.36f : 0.36f) * r;
    GameObject* eye = Feature(eyes, side == 0 ? "EyeL" : "EyeR", MeshShape::Sphere, r, x, 0.1f * r,
                              {0.26f * r, height * r, 0.1f * r}, f.eyes);
    GameObject* shine = Solid(eye, "Shine", MeshShape::Sphere, {0.05f * r, 0.09f * r, 0.04f * r},
                              {0.08f * r, 0.08f * r, 0.04f * r}, kEyeShine);
    shine->GetComponent<MeshRenderer>()->emission = 0.6f;
  }
  return eyes;
}

// y is a fraction of the head radius. A roll of 90 lays the capsule level; a tilt of 24 makes it
// 66 on the left and 114 on the right.
GameObject* Brows(GameObject* face, const Figure& f, float y, float tilt) {
  const float r = f.headRadius;
  GameObject* brows = Node(face, "Brows");
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -0.38f : 0.38f) * r;
    // Positive tilt lowers the inner ends (a cross look).
    Feature(brows, side == 0 ? "BrowL" : "BrowR", MeshShape::Capsule, r, x, y * r, {0.07f * r, 0.3f * r, 0.07f * r},
            f.hair, 90 + (side == 0 ? -tilt : tilt));
  }
  return brows;
}

GameObject* Cheeks(GameObject* face, const Figure& f) {
  const float r = f.headRadius;
  GameObject* cheeks = Node(face, "Cheeks");
  for (float x : {-0.58f * r, 0.58f * r})
    Feature(cheeks, "Cheek", MeshShape::Sphere, r, x, -0.2f * r, {0.22f * r, 0.13f * r, 0.05f * r}, f.cheeks);
  return cheeks;
}

// Grade 0: cross brows, a frown.
GameObject* CrossFace(GameObject* faces, const Figure& f) {
  const float r = f.headRadius;
  GameObject* face = Node(faces, "Face0");
  Arc(face, "Mouth", r, 0, -0.64f * r, 0.22f * r, 25, 155, 0.085f * r, f.mouth);
  Eyes(face, f, 0.26f);
  Brows(face, f, 0.34f, 24);
  // Added after the brows so that mouth, eyes and brows keep child slots 0, 1 and 2.
  GameObject* flush = Node(face, "Flush");
  for (float x : {-0.58f * r, 0.58f * r})
    Feature(flush, "Cheek", MeshShape::Sphere, r, x, -0.2f * r, {0.22f * r, 0.12f * r, 0.05f * r},
            Color::Hex(0xFF5A4A, 0.8f));
  return face;
}

// Grade 1: waiting, a small level mouth; its eyes blink.
GameObject* WaitingFace(GameObject* faces, const Figure& f) {
  const float r = f.headRadius;
  GameObject* face = Node(faces, "Face1");
  Arc(face, "Mouth", r, 0, 0.5f * r, 0.98f * r, 256, 284, 0.085f * r, f.mouth);
  GameObject* eyes = Eyes(face, f, 0.36f);
  // The animator sits on the Eyes node itself, so the blink has EyeL and EyeR as direct children.
  eyes->AddComponent<Animator>()->runtimeAnimatorController = EyeController();
  Brows(face, f, 0.46f, 0);
  return face;
}

// Grade 2: a smile.
GameObject* SmileFace(GameObject* faces, const Figure& f) {
  const float r = f.headRadius;
  GameObject* face = Node(faces, "Face2");
  Arc(face, "Mouth", r, 0, -0.22f * r, 0.25f * r, 200, 340, 0.085f * r, f.mouth);
  Eyes(face, f, 0.34f);
  Brows(face, f, 0.48f, -6);
  Cheeks(face, f);
  return face;
}

// Grade 3: eyes shut with joy, mouth wide open.
GameObject* DelightedFace(GameObject* faces, const Figure& f) {
  const float r = f.headRadius;
  GameObject* face = Node(faces, "Face3");
  OpenMouth(face, r, -0.3f * r, 0.5f * r, 0.34f * r, f.mouth);
  GameObject* eyes = Node(face, "Eyes");
  for (float x : {-0.36f * r, 0.36f * r})
    Arc(eyes, x < 0 ? "EyeL" : "EyeR", r, x, 0.02f * r, 0.13f * r, 20, 160, 0.06f * r, f.eyes);
  Brows(face, f, 0.52f, -12);
  Cheeks(face, f);
  return face;
}

// The pivot is the centre of the capsule's upper round end, so the joint turns in place. Length
// 0.48 and thickness 0.1 put the middle at -0.215 with height 0.53: a span from +0.05 down to
// exactly -0.48.
GameObject* Limb(GameObject* parent, const char* name, Vec3 pivot, float length, float thickness, Color color) {
  GameObject* limb = Node(parent, name, pivot);
  Solid(limb, "Limb", MeshShape::Capsule, {0, -length * 0.5f + thickness * 0.25f, 0},
        {thickness, length + thickness * 0.5f, thickness}, color);
  return limb;
}

}  // namespace

Vec3 OnHead(float radius, float x, float y, float lift) {
  // Outside the head's outline the root would be negative; z becomes 0 instead, and normalizing
  // pulls the point onto the rim. Inside it, the point is already on the sphere and lift moves it
  // out along the radius.
  const float z = std::sqrt(std::max(0.0f, radius * radius - x * x - y * y));
  return Vec3{x, y, z}.Normalized() * (radius + lift);
}

GameObject* OnHeadSolid(GameObject* parent, const char* name, MeshShape shape, float radius, float x, float y,
                        float lift, Vec3 size, Color color, float roll) {
  GameObject* o = Solid(parent, name, shape, OnHead(radius, x, y, lift), size, color);
  // The clamps keep asin defined when x or y exceeds the radius. For example, x = -0.36r turns the
  // part about 21 degrees towards -x.
  const float yaw = std::asin(std::clamp(x / radius, -1.0f, 1.0f)) / kDegrees;
  const float pitch = -std::asin(std::clamp(y / radius, -1.0f, 1.0f)) / kDegrees;
  o->SetLocalEulerAngles({pitch, yaw, roll});
  return o;
}

// A straight arm swung forward by an angle a has its hand armLength * cos(a) below the shoulder,
// hence the acos. Shoulder 1.3 and arm 0.5 give 0.6, about 53 degrees; a shoulder at 0.98 is below
// the board and gives just over 90. The limits keep the swing between about 18 and 107 degrees,
// and shoulders wider than the board get no spread.
Vec2 HoldAngles(const Figure& f) {
  // Forward until the hands are at the board's height; outward to its rim.
  const float drop = std::clamp((f.shoulder - kHandsY) / f.armLength, -0.3f, 0.95f);
  const float spread = std::clamp((kBoardHalfWidth - f.shoulderX) / f.armLength, 0.0f, 0.5f);
  return {std::acos(drop) / kDegrees, std::asin(spread) / kDegrees};
}

void BuildCustomer(GameObject& root, const Figure& f, const AnimatorControllerPtr& controller) {
  Rig rig;
  rig.figure = &f;
  rig.root = &root;
  // Hangs from the root and not from Rig, so it stays on the floor while the body hops.
  GameObject* shadow = Solid(&root, "Shadow", MeshShape::Disc, {0, 0.006f, 0},
                             {f.shoulderX * 2.6f, 0.004f, f.shoulderX * 2.2f}, Color(0.25f, 0.15f, 0.1f, 0.22f));
  shadow->GetComponent<MeshRenderer>()->glossiness = 0;
  rig.rig = Node(&root, "Rig");

  // Legs and shoes.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -f.legX : f.legX;
    GameObject* leg =
        Limb(rig.rig, side == 0 ? "LegL" : "LegR", {x, f.hip, 0}, f.hip - 0.05f, f.legThickness, f.bottom);
    Solid(leg, "Shoe", MeshShape::RoundedBox, {0, -f.hip + 0.045f, 0.03f},
          {f.legThickness * 1.15f, 0.09f, f.legThickness * 1.9f}, f.shoes);
    (side == 0 ? rig.legL : rig.legR) = leg;
  }

  // Torso: hips in the trousers' colour, the top above.
  rig.body = Node(rig.rig, "Body", {0, f.hip, 0});
  // TorsoHeight in customers.cpp repeats this sum to place the clothes; change both together.
  const float torso = f.shoulder - f.hip + 0.02f;
  Solid(rig.body, "Hips", MeshShape::RoundedBox, {0, 0.03f, 0}, {f.shoulderX * 2 - 0.04f, 0.16f, f.torsoDepth * 0.95f},
        f.bottom);
  Solid(rig.body, "Torso", MeshShape::RoundedBox, {0, torso * 0.5f + 0.04f, 0},
        {f.shoulderX * 2 - 0.02f, torso, f.torsoDepth}, f.top);

  // Arms hang from the shoulders; the hands are what holds the sandwich.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -f.shoulderX : f.shoulderX;
    GameObject* arm =
        Limb(rig.rig, side == 0 ? "ArmL" : "ArmR", {x, f.shoulder, 0}, f.armLength, f.armThickness, f.top);
    arm->SetLocalEulerAngles({0, 0, side == 0 ? -f.armOut : f.armOut});
    Solid(arm, "Hand", MeshShape::Sphere, {0, -f.armLength, 0}, Vec3::One() * (f.armThickness * 1.05f), f.skin);
    (side == 0 ? rig.armL : rig.armR) = arm;
  }

  // Head on its neck pivot.
  const float r = f.headRadius;
  rig.head = Node(rig.rig, "Head", {0, f.shoulder + f.neck, 0}, f.headRest);
  Solid(rig.head, "Neck", MeshShape::Cylinder, {0, -0.02f, 0}, {r * 0.5f, 0.12f, r * 0.5f}, f.skin);
  rig.skull = Solid(rig.head, "Skull", MeshShape::Sphere, {0, r * 0.92f, 0}, Vec3::One() * (2 * r), f.skin);
  rig.skull->GetComponent<MeshRenderer>()->segments = 32;
  for (float x : {-r * 0.97f, r * 0.97f})
    Solid(rig.skull, "Ear", MeshShape::Sphere, {x, 0, 0}, {r * 0.28f, r * 0.4f, r * 0.22f}, f.skin);
  Solid(rig.skull, "Nose", MeshShape::Sphere, OnHead(r, 0, -0.14f * r, 0.02f * r), {r * 0.24f, r * 0.2f, r * 0.2f},
        Color(f.skin.r * 0.96f, f.skin.g * 0.86f, f.skin.b * 0.82f));
  // Must stay at the skull's centre, because the features are computed in the skull's coordinates.
  GameObject* faces = Node(rig.head, "Faces", {0, r * 0.92f, 0});
  // A braced list is evaluated left to right, so the child order under Faces and the index here
  // both equal the grade.
  std::vector<Ref<GameObject>> emotion = {CrossFace(faces, f), WaitingFace(faces, f), SmileFace(faces, f),
                                          DelightedFace(faces, f)};
  for (size_t g = 0; g < emotion.size(); ++g) emotion[g]->SetActive(g == 1);

  // Runs once the parts exist, since dress functions recolour limbs by name and hang things on
  // them. An empty function is skipped, as calling it would throw.
  if (f.dress) f.dress(rig);

  root.AddComponent<Animator>()->runtimeAnimatorController = controller;
  root.AddComponent<AnimaController>()->emotion = std::move(emotion);
}

}  // namespace bistrova::content
