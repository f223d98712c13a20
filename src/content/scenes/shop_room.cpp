// The shop interior seen past the counter: tiled floor, walls, a window on the street,
// shelves of produce, pendant lamps, the counter with its odds and ends, and the light.
#include "content/scenes/game_parts.h"
#include "content/scenes/kit.h"
#include <cmath>
#include <string>

#include "platform/render.h"
#include "platform/ui/canvas.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

// Inner faces of the back and side walls. The wall boxes are 0.2 thick and centred 0.1 further
// out, so their room side lands exactly on these values. Whatever hangs on the back wall takes its
// z from kBackWallZ less a small step, because smaller z is nearer the view. Moving the wall this
// way carries the window, board and shelf along.
constexpr float kBackWallZ = 5.2f;
constexpr float kSideWallX = 3.7f;

// The floor box is 0.1 thick and centred at y -0.05, so its top is y 0, the level the other pieces
// are measured from.
void Floor(GameObject* room) {
  GameObject* floor =
      Solid(room, "Floor", MeshShape::Box, {0, -0.05f, 1.5f}, {2 * kSideWallX, 0.1f, 9.5f}, Color::Hex(0xE9CFA8));
  // Checker tiles on the customers' side of the counter.
  GameObject* tiles = Node(floor, "Tiles", {0, 0.051f, 0});
  // Nine columns of 0.8 cover x -3.6 to 3.6, just inside the side walls at 3.7. Six rows run from
  // z 0.9 to 5.7, so the last one passes under the back wall and leaves no bare strip.
  const float tile = 0.8f;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 9; ++col) {
      // Skips every other cell, so the floor's own colour serves as the darker tile: 27 of the 54
      // cells get a box.
      if ((row + col) % 2) continue;
      const float x = -3.6f + tile * (col + 0.5f);
      const float z = 0.9f + tile * (row + 0.5f);
      // The tiles hang under the floor, which sits at z 1.5, so that much comes off the room
      // position. In height, -0.05 + 0.051 puts them a hair above the floor's top, which keeps the
      // two surfaces from flickering through each other.
      Solid(tiles, "Tile", MeshShape::Box, {x, 0, z - 1.5f}, {tile, 0.004f, tile}, Color::Hex(0xFFF1DA));
    }
  // A round rug where the queue waits.
  Solid(room, "Rug", MeshShape::Disc, {-0.6f, 0.012f, 3.0f}, {2.6f, 0.01f, 2.6f}, Color::Hex(0xF29E7C));
  // Set 0.004 higher than the rug so that the smaller disc shows on top of it.
  Solid(room, "RugInner", MeshShape::Disc, {-0.6f, 0.016f, 3.0f}, {2.1f, 0.01f, 2.1f}, Color::Hex(0xFFC98F));
}

void Walls(GameObject* room) {
  // The extra 0.4 of width takes the ceiling to the outer faces of both side walls, at x 3.9,
  // closing the corners.
  Solid(room, "Ceiling", MeshShape::Box, {0, 3.6f, 1.2f}, {2 * kSideWallX + 0.4f, 0.1f, 8.4f}, Color::Hex(0xFFF1DC));
  for (int i = 0; i < 5; ++i)
    Solid(room, "Beam", MeshShape::Box, {0, 3.5f, -1.0f + 1.5f * i}, {2 * kSideWallX, 0.12f, 0.16f}, kWood);
  Solid(room, "BackWall", MeshShape::Box, {0, 2, kBackWallZ + 0.1f}, {2 * kSideWallX, 4, 0.2f}, kWall);
  Solid(room, "Wainscot", MeshShape::Box, {0, 0.4f, kBackWallZ - 0.02f}, {2 * kSideWallX, 0.8f, 0.05f},
        Color::Hex(0x7CCBB8));
  Solid(room, "Rail", MeshShape::Box, {0, 0.82f, kBackWallZ - 0.05f}, {2 * kSideWallX, 0.06f, 0.08f}, kCream);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* wall = Solid(room, side < 0 ? "LeftWall" : "RightWall", MeshShape::Box,
                             {side * (kSideWallX + 0.1f), 2, 1.2f}, {0.2f, 4, 8.2f}, Color::Hex(0xFFD7AE));
    // A child of the wall, so its offsets start from the wall's centre: y 2 - 1.6 = 0.4 matches
    // the back wainscot. The -side factor always points into the room; on the right, 3.8 - 0.12 =
    // 3.68 leaves the thin panel standing just proud of the wall face at 3.7.
    Solid(wall, "Wainscot", MeshShape::Box, {-side * 0.12f, -1.6f, 0}, {0.05f, 0.8f, 8.2f}, Color::Hex(0x7CCBB8));
  }
}

// Built in thin layers from the wall towards the view, each at a slightly smaller z: frame, glass,
// street pictures, bars, then valance and sill. Keep that order when changing a depth, or a layer
// disappears behind the one before it.
void Window(GameObject* room) {
  GameObject* window = Node(room, "Window", {0, 2.0f, kBackWallZ - 0.04f});
  Solid(window, "Frame", MeshShape::RoundedBox, {0, 0, 0}, {1.6f, 1.4f, 0.08f}, kWhite);
  GameObject* glass = Solid(window, "Street", MeshShape::Box, {0, 0, -0.05f}, {1.4f, 1.2f, 0.02f}, kSky);
  // Emission keeps the street bright whatever the room's light does; the sun, cloud and hedge have
  // their own strengths.
  glass->GetComponent<MeshRenderer>()->emission = 0.6f;
  // The street outside: a sun, a cloud and a hedge.
  GameObject* sun = Solid(window, "Sun", MeshShape::Disc, {0.4f, 0.3f, -0.065f}, {0.28f, 0.01f, 0.28f},
                          Color::Hex(0xFFF3B0), {-90, 0, 0});
  sun->GetComponent<MeshRenderer>()->emission = 0.9f;
  for (float dx : {-0.42f, -0.3f, -0.18f}) {
    // Lifts the middle puff. The exact float comparison holds only because dx comes from the same
    // -0.3f literal in the loop's list, so change both together.
    GameObject* puff = Solid(window, "Cloud", MeshShape::Sphere, {dx, 0.32f + (dx == -0.3f ? 0.04f : 0), -0.066f},
                             {0.16f, 0.12f, 0.01f}, kWhite);
    puff->GetComponent<MeshRenderer>()->emission = 0.8f;
  }
  GameObject* hedge = Solid(window, "Hedge", MeshShape::Box, {0, -0.45f, -0.065f}, {1.4f, 0.3f, 0.01f}, kLeaf);
  hedge->GetComponent<MeshRenderer>()->emission = 0.45f;
  Solid(window, "BarV", MeshShape::Box, {0, 0, -0.08f}, {0.05f, 1.2f, 0.03f}, kWhite);
  Solid(window, "BarH", MeshShape::Box, {0, 0.05f, -0.08f}, {1.4f, 0.05f, 0.03f}, kWhite);
  Solid(window, "Sill", MeshShape::RoundedBox, {0, -0.74f, -0.1f}, {1.8f, 0.08f, 0.22f}, kCream);
  // A striped valance over the window.
  for (int i = 0; i < 6; ++i)
    Solid(window, "Stripe", MeshShape::RoundedBox, {-0.7f + 0.28f * i, 0.8f, -0.12f}, {0.28f, 0.24f, 0.06f},
          i % 2 ? kWhite : kCoral);
  // Flowers on the sill.
  for (float x : {-0.55f, 0.55f}) {
    Solid(window, "Pot", MeshShape::Cylinder, {x, -0.62f, -0.12f}, {0.14f, 0.14f, 0.14f}, Color::Hex(0xE07A4F));
    Solid(window, "Bloom", MeshShape::Sphere, {x, -0.5f, -0.12f}, {0.18f, 0.18f, 0.18f}, kLeaf);
    Solid(window, "Flower", MeshShape::Sphere, {x + 0.04f, -0.44f, -0.2f}, {0.06f, 0.06f, 0.06f}, Color::Hex(0xFF8FB1));
  }
}

// The menu on a chalkboard: three sandwiches' ingredients with a coin beside each.
void MenuBoard(GameObject* room, float x) {
  // The x is the caller's, while height and depth are fixed to the back wall.
  GameObject* board = Node(room, "MenuBoard", {x, 2.05f, kBackWallZ - 0.05f});
  Solid(board, "Frame", MeshShape::RoundedBox, {0, 0, 0}, {0.86f, 1.1f, 0.06f}, kDarkWood);
  Solid(board, "Slate", MeshShape::Box, {0, 0, -0.035f}, {0.74f, 0.98f, 0.02f}, Color::Hex(0x34463F));
  GameObject* face = Node(board, "Chalk", {0, 0, -0.05f});
  // The canvas is laid out in interface units and shrunk by 0.002: 370 x 490 becomes 0.74 x 0.98,
  // exactly the slate. Change the slate, this size and the scale together.
  face->rect().sizeDelta = {370, 490};
  face->SetLocalScale({0.002f, 0.002f, 0.002f});
  face->AddComponent<Canvas>()->renderMode = CanvasMode::WorldSpace;
  const char* rows[3][2] = {{"Foodicon/tomato", "Foodicon/cheese"},
                            {"Foodicon/egg", "Foodicon/bacon"},
                            {"Foodicon/avocado", "Foodicon/chicken"}};
  for (int r = 0; r < 3; ++r) {
    // Rows sit at y 150, 0 and -150 from the top down, and the prices below follow the same index:
    // 60, 100, 140.
    const float y = 150.0f - 150.0f * r;
    AddImage(Rect(face, "Food", {-130, y}, {90, 90}), rows[r][0])->raycastTarget = false;
    AddImage(Rect(face, "Food", {-40, y}, {90, 90}), rows[r][1])->raycastTarget = false;
    AddImage(Rect(face, "Coin", {80, y}, {56, 56}), "UI/coin")->raycastTarget = false;
    AddText(Rect(face, "Price", {140, y}, {80, 60}), std::to_string(60 + 40 * r), 40, Color(1, 1, 1, 0.9f), true);
  }
}

void Shelf(GameObject* room, const char* name, float x) {
  GameObject* shelf = Node(room, name, {x, 0, kBackWallZ - 0.2f});
  const Color jars[] = {Color::Hex(0xFF7A5C), Color::Hex(0xFFC94A), Color::Hex(0x7ED957), Color::Hex(0xB98CFF)};
  for (int level = 0; level < 2; ++level) {
    const float y = 1.55f + 0.62f * level;
    Solid(shelf, "Plank", MeshShape::Box, {0, y, 0}, {0.95f, 0.05f, 0.32f}, kDarkWood);
    for (int i = 0; i < 3; ++i) {
      const float px = -0.3f + 0.3f * i;
      // Jars and loaves alternate, and adding the level shifts the pattern: jar, loaf, jar on the
      // lower plank and loaf, jar, loaf on the upper.
      if ((i + level) % 2 == 0) {
        // The jar stands on the plank: its centre at 0.14 less half its height, 0.115, gives
        // 0.025, half the plank's thickness.
        Solid(shelf, "Jar", MeshShape::Cylinder, {px, y + 0.14f, 0}, {0.17f, 0.23f, 0.17f}, jars[(i + level) % 4]);
        Solid(shelf, "Lid", MeshShape::Cylinder, {px, y + 0.27f, 0}, {0.18f, 0.04f, 0.18f}, kCream);
      } else {
        // The quarter turn about z lays the upright capsule along the plank.
        GameObject* loaf = Solid(shelf, "Loaf", MeshShape::Capsule, {px, y + 0.09f, 0}, {0.14f, 0.3f, 0.14f},
                                 Color::Hex(0xE0A15E), {0, 0, 90});
        loaf->GetComponent<MeshRenderer>()->glossiness = 0.15f;
      }
    }
  }
  Solid(shelf, "PlantPot", MeshShape::Cylinder, {0.2f, 2.3f, 0}, {0.18f, 0.18f, 0.18f}, kCoral);
  Solid(shelf, "Plant", MeshShape::Sphere, {0.2f, 2.5f, 0}, {0.3f, 0.26f, 0.3f}, kLeaf);
  Solid(shelf, "Leaf", MeshShape::Sphere, {0.08f, 2.44f, -0.05f}, {0.16f, 0.14f, 0.16f}, Color::Hex(0x5AAE4A));
}

void Lamps(GameObject* room) {
  for (float x : {-0.85f, 0.85f}) {
    GameObject* lamp = Node(room, "Lamp", {x, 2.8f, 3.0f});
    // Runs from the shade up to y 4.2, past the ceiling at about 3.6, so its upper end is hidden.
    Solid(lamp, "Cord", MeshShape::Cylinder, {0, 0.7f, 0}, {0.02f, 1.4f, 0.02f}, kInk);
    Solid(lamp, "Shade", MeshShape::Cone, {0, 0, 0}, {0.5f, 0.32f, 0.5f}, kSunny);
    GameObject* bulb =
        Solid(lamp, "Bulb", MeshShape::Sphere, {0, -0.17f, 0}, {0.14f, 0.14f, 0.14f}, Color::Hex(0xFFF6C8));
    // The bulb only looks lit: no Light is added here, and the room's light is set up in
    // BuildShopRoom.
    bulb->GetComponent<MeshRenderer>()->emission = 1.0f;
  }
}

void Counter(GameObject* room) {
  // Everything on the counter is placed from this node. The top's upper face is at y 1.04, the
  // height the stand, till and vase start from, so a thicker or higher top means moving those
  // three too.
  GameObject* counter = Node(room, "Counter", {0, 0, 0.05f});
  Solid(counter, "Body", MeshShape::Box, {0, 0.48f, 0}, {5.0f, 0.96f, 1.6f}, kWood);
  Solid(counter, "Kick", MeshShape::Box, {0, 0.06f, 0.78f}, {5.0f, 0.12f, 0.06f}, kDarkWood);
  for (int i = 0; i < 8; ++i)
    Solid(counter, "Panel", MeshShape::RoundedBox, {-2.2f + 0.63f * i, 0.52f, 0.81f}, {0.5f, 0.62f, 0.04f},
          Color::Hex(0xD89C6A));
  GameObject* top =
      Solid(counter, "Top", MeshShape::RoundedBox, {0, 1.0f, 0}, {5.2f, 0.08f, 1.75f}, Color::Hex(0xEBCB9F));
  top->GetComponent<MeshRenderer>()->glossiness = 0.35f;
  Solid(counter, "Edge", MeshShape::RoundedBox, {0, 1.0f, 0.86f}, {5.2f, 0.1f, 0.06f}, kDarkWood);

  // Odds and ends at the far edge, clear of the work area in the middle.
  GameObject* stand = Node(counter, "CakeStand", {-0.62f, 1.04f, 0.6f});
  Solid(stand, "Stem", MeshShape::Cylinder, {0, 0.06f, 0}, {0.05f, 0.12f, 0.05f}, kWhite);
  Solid(stand, "Dish", MeshShape::Cylinder, {0, 0.13f, 0}, {0.34f, 0.02f, 0.34f}, kWhite);
  const Color cakes[] = {Color::Hex(0xFF8FB1), Color::Hex(0xFFD45C), Color::Hex(0xB98CFF)};
  for (int i = 0; i < 3; ++i) {
    // Steps of 2.1 radians, about 120 degrees, spread the three cakes evenly round the dish.
    const float a = 2.1f * i;
    const Vec3 at{0.08f * std::cos(a), 0.18f, 0.08f * std::sin(a)};
    Solid(stand, "Cup", MeshShape::Cylinder, at, {0.08f, 0.06f, 0.08f}, Color::Hex(0xE0A15E));
    Solid(stand, "Icing", MeshShape::Sphere, at + Vec3{0, 0.04f, 0}, {0.09f, 0.07f, 0.09f}, cakes[i]);
  }

  GameObject* till = Node(counter, "Till", {0.64f, 1.04f, 0.62f}, {0, -20, 0});
  Solid(till, "Base", MeshShape::RoundedBox, {0, 0.07f, 0}, {0.34f, 0.14f, 0.28f}, kCoral);
  Solid(till, "Screen", MeshShape::RoundedBox, {0, 0.22f, 0.07f}, {0.24f, 0.14f, 0.04f}, Color::Hex(0x2E3A4A),
        {-20, 0, 0});
  Solid(till, "Keys", MeshShape::RoundedBox, {0, 0.15f, -0.05f}, {0.26f, 0.02f, 0.12f}, kCream);

  GameObject* vase = Node(counter, "Vase", {0.3f, 1.04f, 0.72f});
  Solid(vase, "Glass", MeshShape::Cylinder, {0, 0.08f, 0}, {0.08f, 0.16f, 0.08f}, Color::Hex(0xBFE9FF));
  const Color petals[] = {Color::Hex(0xFF8FB1), Color::Hex(0xFFD45C), Color::Hex(0xFF7A5C)};
  for (int i = 0; i < 3; ++i) {
    const float dx = -0.04f + 0.04f * i;
    // Stems lean in to 0.6 of the flower's offset: 0.024 at the outer ones stays within the
    // glass's 0.04 radius while the flowers spread wider.
    Solid(vase, "Stem", MeshShape::Cylinder, {dx * 0.6f, 0.22f, 0}, {0.012f, 0.14f, 0.012f}, kLeaf);
    Solid(vase, "Flower", MeshShape::Sphere, {dx, 0.3f, 0}, {0.06f, 0.06f, 0.06f}, petals[i]);
  }
}

}  // namespace

void BuildShopRoom() {
  GameObject* room = GameObject::Create("ShopRoom");
  Floor(room);
  Walls(room);
  Window(room);
  // The board and the shelf take equal distances either side of the window. The board's inner edge
  // is at -0.92 and the sill ends at -0.9, so there is little room to widen either.
  MenuBoard(room, -1.35f);
  Shelf(room, "Shelf", 1.35f);
  Lamps(room);
  Counter(room);

  // The light is an object of its own rather than a child of the room, so moving or hiding
  // ShopRoom does not affect it.
  GameObject* lightObject = GameObject::Create("MainLight");
  lightObject->SetLocalEulerAngles({48, -28, 0});
  auto* light = lightObject->AddComponent<Light>();
  light->color = Color(1.0f, 0.95f, 0.85f);
  light->intensity = 0.6f;
  light->ambient = Color(0.5f, 0.48f, 0.5f);
}

}  // namespace bistrova::content
