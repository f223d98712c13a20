// The chopping board set, the sandwich's bread and spread layers and the poses the cut
// halves take from the board to the serving board.
#include "content/stage/chop_board.h"

#include <string>

#include "content/scenes/kit.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace bistrova::content {

namespace {

using namespace kit;

// Shared with the set around it: the counter top and the serving board's spot, in
// allModel's space.
constexpr float kCounterTop = 1.05f;
constexpr Vec3 kServeAt{0, kCounterTop - 0.01f, 0.75f};
// The board waits behind the counter until the hand-over slides it to z 0.
constexpr Vec3 kChopStart{0, kCounterTop, -1.0f};

constexpr float kWoodThickness = 0.05f;
// A slice is one layer thick: the layers stand on their origins, one step apart.
constexpr float kSliceThickness = kLayerStep.y;
constexpr float kSliceWidth = 0.34f;  // both halves together, across the cut
constexpr float kSliceDepth = 0.32f;
// The top slice lands three steps above the last layer's place; its halves hang two
// steps under its root so that it rests right on the stack.
constexpr float kToastHang = -2.0f * kLayerStep.y;
constexpr float kSpreadThickness = 0.014f;
// The top of the serving board over its spot.
constexpr float kServeTop = 0.02f;

struct Bread {
  Color crust;
  Color crumb;
  bool toasted;
};

// One half of a slice; side 0 is the left (x < 0), side 1 the right. The cut face is
// crumb; the outer edges show the crust.
void BreadHalf(GameObject* slice, int side, const Bread& look, float bottom) {
  const float sign = side == 0 ? -1.0f : 1.0f;
  const float w = kSliceWidth * 0.5f;
  GameObject* half = Node(slice, side == 0 ? "Half0" : "Half1", {sign * w * 0.5f, bottom + kSliceThickness * 0.5f, 0});
  AddMesh(half, MeshShape::RoundedBox, {w, kSliceThickness * 0.86f, kSliceDepth}, look.crust)->glossiness = 0.15f;
  // The crumb fills the half up to the cut, inside the crust on the other three sides.
  const float crumbW = w - 0.012f;
  Solid(half, "Crumb", MeshShape::RoundedBox, {-sign * 0.006f, 0.0035f, 0},
        {crumbW, kSliceThickness * 0.8f, kSliceDepth - 0.026f}, look.crumb)
      ->GetComponent<MeshRenderer>()
      ->glossiness = 0.05f;
  if (look.toasted) {
    // Grill stripes across the top.
    for (int i = 0; i < 3; ++i)
      Solid(half, "Grill" + std::to_string(i), MeshShape::Box,
            {-sign * 0.006f, kSliceThickness * 0.44f, -0.09f + 0.09f * i}, {crumbW - 0.02f, 0.003f, 0.014f},
            Color::Hex(0x9C5B22));
  }
}

void Slice(GameObject& root, const Bread& look, float bottom) {
  BreadHalf(&root, 0, look, bottom);
  BreadHalf(&root, 1, look, bottom);
}

constexpr Bread kSoftBread{Color::Hex(0xC98A45), Color::Hex(0xF6DDA8), false};
constexpr Bread kToast{Color::Hex(0xA8642B), Color::Hex(0xE9B466), true};

struct Spread {
  char digit;  // the last character of the sauce's name
  Color color;
};

// Same colours as the bottles on the list.
constexpr Spread kSpreads[] = {
    {'1', Color::Hex(0xE8322B)},  // ketchup
    {'2', Color::Hex(0xFFC61A)},  // mustard
    {'3', Color::Hex(0xFFF3D2)},  // mayonnaise
    {'5', Color::Hex(0x8A4520)},  // barbecue
    {'6', Color::Hex(0x8FD13C)},  // wasabi
};

// A glossy spread in two halves with a few dollops on top, a little smaller than the
// fillings so that they still show round it.
void SpreadLayer(GameObject& root, Color color) {
  const float w = 0.1f;
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? -1.0f : 1.0f;
    GameObject* half = Node(&root, side == 0 ? "Half0" : "Half1", {sign * w * 0.5f, kSpreadThickness * 0.5f, 0});
    AddMesh(half, MeshShape::RoundedBox, {w, kSpreadThickness, 0.21f}, color)->glossiness = 0.8f;
    const Vec3 dollops[] = {{0.01f, kSpreadThickness * 0.5f, -0.05f}, {-0.015f, kSpreadThickness * 0.5f, 0.04f}};
    for (int i = 0; i < 2; ++i) {
      Vec3 at = dollops[i];
      at.x *= sign;
      Solid(half, "Dollop" + std::to_string(i), MeshShape::Sphere, at, {0.05f, 0.014f, 0.045f}, color)
          ->GetComponent<MeshRenderer>()
          ->glossiness = 0.8f;
    }
  }
}

// A half pose: the half's stacking point (the board's origin at the cut, the bottom of
// the stack) is put at `at`
// and the half turns about it, whatever distance the holder's origin lies away.
struct HalfPose {
  const char* name;
  Vec3 at;
  Vec3 euler;
};

void Poses(GameObject* sandwichAngle, Vec3 boardInCut) {
  const Vec3 onBoard = boardInCut;
  const float rest = kServeTop;
  const HalfPose poses[] = {
      // Just apart on the chopping board after the cut.
      {"Cut0", onBoard + Vec3{-0.03f, 0, 0}, {0, 0, 4}},
      {"Cut1", onBoard + Vec3{0.03f, 0, 0}, {0, 0, -4}},
      // Lifted over the serving board, the cut faces turned towards the counter.
      {"Lift0", {-0.09f, 0.24f, 0}, {0, 28, 0}},
      {"Lift1", {0.09f, 0.24f, 0}, {0, -28, 0}},
      // Settled on the serving board.
      {"Serve0", {-0.055f, rest, 0.015f}, {0, 16, 0}},
      {"Serve1", {0.055f, rest, -0.015f}, {0, -16, 0}},
  };
  for (const HalfPose& p : poses) {
    const Quat turn = Quat::Euler(p.euler);
    Node(sandwichAngle, p.name, p.at - turn * onBoard, p.euler);
  }
}

void BoardWood(GameObject* chop) {
  GameObject* wood = Solid(chop, "Wood", MeshShape::RoundedBox, {0, kWoodThickness * 0.5f, 0},
                           {0.8f, kWoodThickness, 0.5f}, Color::Hex(0xD9A066));
  wood->GetComponent<MeshRenderer>()->glossiness = 0.15f;
  Solid(wood, "Handle", MeshShape::RoundedBox, {0.46f, 0, 0}, {0.14f, kWoodThickness, 0.16f}, Color::Hex(0xD9A066));
  Solid(wood, "Hole", MeshShape::Cylinder, {0.48f, 0.001f, 0}, {0.05f, kWoodThickness + 0.002f, 0.05f},
        Color::Hex(0x8E5A3B));
  // A darker inlay where the sandwich is built.
  Solid(wood, "Inlay", MeshShape::RoundedBox, {0, kWoodThickness * 0.5f, 0}, {0.62f, 0.002f, 0.4f},
        Color::Hex(0xC98B5A));
}

}  // namespace

void BuildChopBoard(GameSet& set) {
  GameObject* allModel = set.allModel;
  GameObject* chop = Node(allModel, "ChopPart", kChopStart);
  BoardWood(chop);

  // The stack stands on the wood.
  GameObject* board = Node(chop, "Board", {0, kWoodThickness, 0});
  auto* body = board->AddComponent<Rigidbody>();
  body->isKinematic = true;
  // Around the stack, and down to the height at which a dragged ingredient glides.
  auto* trigger = board->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = {0.56f, 0.3f, 0.42f};
  trigger->center = {0, 0.06f, 0};
  GameObject* bottom = Node(board, "Bread");
  Slice(*bottom, kSoftBread, 0);

  GameObject* cut = Node(allModel, "CutModel", kServeAt);
  Node(cut, "Half0");
  Node(cut, "Half1");
  GameObject* poses = Node(allModel, "SandwichAngle", kServeAt);
  Poses(poses, Vec3{0, kCounterTop + kWoodThickness, 0} - kServeAt);

  auto* chopper = board->AddComponent<PartTwoChopOnTrigger>();
  chopper->foodPosition = kLayerStep;
  chopper->cutModel = cut;
  chopper->sandwichAngle = poses;

  chop->SetActive(false);
  set.board = board;
  set.cutModel = cut;
  set.sandwichAngle = poses;
}

void RegisterSandwichLayers(ResourceStore& store) {
  store.RegisterPrefab("Toast", Prefab{"Toast", [](GameObject& root) { Slice(root, kToast, kToastHang); }});
  for (const Spread& s : kSpreads) {
    const std::string name = std::string("sauce0") + s.digit;
    const Color color = s.color;
    store.RegisterPrefab("FoodPrefabs/" + name, Prefab{name, [color](GameObject& root) { SpreadLayer(root, color); }});
  }
}

}  // namespace bistrova::content
