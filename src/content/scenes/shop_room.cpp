// The shop interior seen past the counter: tiled floor, walls, a window on the street,
// shelves of produce, pendant lamps, the counter with its odds and ends, and the light.
#include "content/scenes/game_parts.h"
#include "content/scenes/kit.h"
#include "platform/render.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr float kBackWallZ = 5.2f;
constexpr float kSideWallX = 3.7f;

void Floor(GameObject* room) {
  GameObject* floor = Solid(room, "Floor", MeshShape::Box, {0, -0.05f, 1.5f}, {2 * kSideWallX, 0.1f, 9.5f},
                            Color::Hex(0xE9CFA8));
  // Checker tiles on the customers' side of the counter.
  GameObject* tiles = Node(floor, "Tiles", {0, 0.051f, 0});
  const float tile = 0.8f;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 9; ++col) {
      if ((row + col) % 2) continue;
      const float x = -3.6f + tile * (col + 0.5f);
      const float z = 0.9f + tile * (row + 0.5f);
      Solid(tiles, "Tile", MeshShape::Box, {x, 0, z - 1.5f}, {tile, 0.004f, tile}, Color::Hex(0xFFF1DA));
    }
  // A round rug where the queue waits.
  Solid(room, "Rug", MeshShape::Disc, {-0.6f, 0.012f, 3.0f}, {2.6f, 0.01f, 2.6f}, Color::Hex(0xF29E7C));
  Solid(room, "RugInner", MeshShape::Disc, {-0.6f, 0.016f, 3.0f}, {2.1f, 0.01f, 2.1f}, Color::Hex(0xFFC98F));
}

void Walls(GameObject* room) {
  Solid(room, "BackWall", MeshShape::Box, {0, 2, kBackWallZ + 0.1f}, {2 * kSideWallX, 4, 0.2f}, kWall);
  Solid(room, "Wainscot", MeshShape::Box, {0, 0.5f, kBackWallZ - 0.02f}, {2 * kSideWallX, 1.0f, 0.05f}, kTeal);
  Solid(room, "Rail", MeshShape::Box, {0, 1.02f, kBackWallZ - 0.05f}, {2 * kSideWallX, 0.06f, 0.08f}, kCream);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* wall = Solid(room, side < 0 ? "LeftWall" : "RightWall", MeshShape::Box,
                             {side * (kSideWallX + 0.1f), 2, 1.2f}, {0.2f, 4, 8.2f}, Color::Hex(0xFFD7AE));
    Solid(wall, "Wainscot", MeshShape::Box, {-side * 0.12f, -1.5f, 0}, {0.05f, 1.0f, 8.2f}, kTeal);
  }
}

void Window(GameObject* room) {
  GameObject* window = Node(room, "Window", {0, 2.0f, kBackWallZ - 0.04f});
  Solid(window, "Frame", MeshShape::RoundedBox, {0, 0, 0}, {2.0f, 1.4f, 0.08f}, kWhite);
  GameObject* glass = Solid(window, "Street", MeshShape::Box, {0, 0, -0.05f}, {1.8f, 1.2f, 0.02f}, kSky);
  glass->GetComponent<MeshRenderer>()->emission = 0.55f;
  // The street outside: a sun and a hedge.
  GameObject* sun = Solid(window, "Sun", MeshShape::Disc, {0.55f, 0.3f, -0.065f}, {0.32f, 0.01f, 0.32f},
                          Color::Hex(0xFFF3B0), {-90, 0, 0});
  sun->GetComponent<MeshRenderer>()->emission = 0.9f;
  GameObject* hedge = Solid(window, "Hedge", MeshShape::Box, {0, -0.45f, -0.065f}, {1.8f, 0.3f, 0.01f}, kLeaf);
  hedge->GetComponent<MeshRenderer>()->emission = 0.4f;
  Solid(window, "BarV", MeshShape::Box, {0, 0, -0.08f}, {0.05f, 1.2f, 0.03f}, kWhite);
  Solid(window, "BarH", MeshShape::Box, {0, 0.05f, -0.08f}, {1.8f, 0.05f, 0.03f}, kWhite);
  Solid(window, "Sill", MeshShape::RoundedBox, {0, -0.74f, -0.1f}, {2.2f, 0.08f, 0.22f}, kCream);
  // A striped valance over the window.
  for (int i = 0; i < 7; ++i)
    Solid(window, "Stripe", MeshShape::RoundedBox, {-0.9f + 0.3f * i, 0.82f, -0.12f}, {0.3f, 0.26f, 0.06f},
          i % 2 ? kWhite : kCoral);
  // Flowers on the sill.
  for (float x : {-0.65f, 0.65f}) {
    Solid(window, "Pot", MeshShape::Cylinder, {x, -0.62f, -0.12f}, {0.16f, 0.16f, 0.16f}, Color::Hex(0xE07A4F));
    Solid(window, "Bloom", MeshShape::Sphere, {x, -0.48f, -0.12f}, {0.2f, 0.2f, 0.2f}, kLeaf);
    Solid(window, "Flower", MeshShape::Sphere, {x + 0.04f, -0.42f, -0.2f}, {0.07f, 0.07f, 0.07f}, Color::Hex(0xFF8FB1));
  }
}

void Shelf(GameObject* room, const char* name, float x) {
  GameObject* shelf = Node(room, name, {x, 0, kBackWallZ - 0.2f});
  const Color jars[] = {Color::Hex(0xFF7A5C), Color::Hex(0xFFC94A), Color::Hex(0x7ED957), Color::Hex(0xB98CFF)};
  for (int level = 0; level < 2; ++level) {
    const float y = 1.55f + 0.7f * level;
    Solid(shelf, "Plank", MeshShape::Box, {0, y, 0}, {1.9f, 0.06f, 0.36f}, kDarkWood);
    for (int i = 0; i < 4; ++i) {
      const float px = -0.7f + 0.47f * i;
      if ((i + level) % 2 == 0) {
        Solid(shelf, "Jar", MeshShape::Cylinder, {px, y + 0.16f, 0}, {0.2f, 0.26f, 0.2f}, jars[(i + level) % 4]);
        Solid(shelf, "Lid", MeshShape::Cylinder, {px, y + 0.31f, 0}, {0.21f, 0.05f, 0.21f}, kCream);
      } else {
        GameObject* loaf = Solid(shelf, "Loaf", MeshShape::Capsule, {px, y + 0.1f, 0}, {0.16f, 0.36f, 0.16f},
                                 Color::Hex(0xE0A15E), {0, 0, 90});
        loaf->GetComponent<MeshRenderer>()->glossiness = 0.15f;
      }
    }
  }
  Solid(shelf, "Plant", MeshShape::Sphere, {0.55f, 2.62f, 0}, {0.34f, 0.3f, 0.34f}, kLeaf);
  Solid(shelf, "PlantPot", MeshShape::Cylinder, {0.55f, 2.38f, 0}, {0.2f, 0.2f, 0.2f}, kCoral);
}

void Lamps(GameObject* room) {
  for (float x : {-1.3f, 1.3f}) {
    GameObject* lamp = Node(room, "Lamp", {x, 3.05f, 2.4f});
    Solid(lamp, "Cord", MeshShape::Cylinder, {0, 0.5f, 0}, {0.02f, 1.0f, 0.02f}, kInk);
    Solid(lamp, "Shade", MeshShape::Cone, {0, 0, 0}, {0.5f, 0.32f, 0.5f}, kSunny);
    GameObject* bulb = Solid(lamp, "Bulb", MeshShape::Sphere, {0, -0.17f, 0}, {0.14f, 0.14f, 0.14f},
                             Color::Hex(0xFFF6C8));
    bulb->GetComponent<MeshRenderer>()->emission = 1.0f;
  }
}

void Counter(GameObject* room) {
  GameObject* counter = Node(room, "Counter", {0, 0, 0.05f});
  Solid(counter, "Body", MeshShape::Box, {0, 0.48f, 0}, {5.0f, 0.96f, 1.6f}, kWood);
  Solid(counter, "Kick", MeshShape::Box, {0, 0.06f, 0.78f}, {5.0f, 0.12f, 0.06f}, kDarkWood);
  for (int i = 0; i < 8; ++i)
    Solid(counter, "Panel", MeshShape::RoundedBox, {-2.2f + 0.63f * i, 0.52f, 0.81f}, {0.5f, 0.62f, 0.04f},
          Color::Hex(0xD89C6A));
  GameObject* top = Solid(counter, "Top", MeshShape::RoundedBox, {0, 1.0f, 0}, {5.2f, 0.08f, 1.75f}, kMarble);
  top->GetComponent<MeshRenderer>()->glossiness = 0.6f;

  // Odds and ends away from the work area in the middle.
  GameObject* till = Node(counter, "Till", {1.45f, 1.04f, 0.45f}, {0, -15, 0});
  Solid(till, "Base", MeshShape::RoundedBox, {0, 0.1f, 0}, {0.5f, 0.2f, 0.42f}, kCoral);
  Solid(till, "Screen", MeshShape::RoundedBox, {0, 0.3f, 0.1f}, {0.34f, 0.2f, 0.05f}, Color::Hex(0x2E3A4A),
        {-20, 0, 0});
  Solid(till, "Keys", MeshShape::RoundedBox, {0, 0.21f, -0.08f}, {0.36f, 0.03f, 0.18f}, kCream);

  GameObject* jar = Node(counter, "CookieJar", {-1.4f, 1.04f, 0.4f});
  Solid(jar, "Glass", MeshShape::Cylinder, {0, 0.17f, 0}, {0.3f, 0.34f, 0.3f}, Color::Hex(0xD6F1FF));
  for (int i = 0; i < 3; ++i)
    Solid(jar, "Cookie", MeshShape::Cylinder, {0, 0.05f + 0.07f * i, 0}, {0.22f, 0.04f, 0.22f},
          Color::Hex(0xC07A3F), {12.0f * (i - 1), 0, 10.0f * i});
  Solid(jar, "Lid", MeshShape::Cylinder, {0, 0.36f, 0}, {0.32f, 0.05f, 0.32f}, kTeal);
  Solid(jar, "Knob", MeshShape::Sphere, {0, 0.41f, 0}, {0.08f, 0.08f, 0.08f}, kTeal);

  GameObject* basket = Node(counter, "BreadBasket", {-1.9f, 1.04f, -0.2f}, {0, 20, 0});
  Solid(basket, "Basket", MeshShape::Cylinder, {0, 0.07f, 0}, {0.44f, 0.14f, 0.44f}, Color::Hex(0xB5773F));
  Solid(basket, "Roll", MeshShape::Sphere, {-0.08f, 0.16f, 0.02f}, {0.18f, 0.13f, 0.15f}, Color::Hex(0xE7A95E));
  Solid(basket, "Roll", MeshShape::Sphere, {0.09f, 0.16f, -0.03f}, {0.17f, 0.12f, 0.15f}, Color::Hex(0xEDB86E));
  Solid(basket, "Baguette", MeshShape::Capsule, {0, 0.2f, 0.08f}, {0.09f, 0.46f, 0.09f}, Color::Hex(0xDB9A52),
        {0, 0, 75});

  GameObject* vase = Node(counter, "Vase", {1.95f, 1.04f, -0.25f});
  Solid(vase, "Glass", MeshShape::Cylinder, {0, 0.1f, 0}, {0.12f, 0.2f, 0.12f}, Color::Hex(0xBFE9FF));
  const Color petals[] = {Color::Hex(0xFF8FB1), Color::Hex(0xFFD45C), Color::Hex(0xFF7A5C)};
  for (int i = 0; i < 3; ++i) {
    const float dx = -0.06f + 0.06f * i;
    Solid(vase, "Stem", MeshShape::Cylinder, {dx * 0.6f, 0.28f, 0}, {0.015f, 0.2f, 0.015f}, kLeaf);
    Solid(vase, "Flower", MeshShape::Sphere, {dx, 0.4f, 0}, {0.09f, 0.09f, 0.09f}, petals[i]);
  }
}

}  // namespace

void BuildShopRoom() {
  GameObject* room = GameObject::Create("ShopRoom");
  Floor(room);
  Walls(room);
  Window(room);
  Shelf(room, "ShelfLeft", -2.4f);
  Shelf(room, "ShelfRight", 2.4f);
  Lamps(room);
  Counter(room);

  GameObject* lightObject = GameObject::Create("MainLight");
  lightObject->SetLocalEulerAngles({48, -28, 0});
  auto* light = lightObject->AddComponent<Light>();
  light->color = Color(1.0f, 0.95f, 0.86f);
  light->intensity = 1.05f;
  light->ambient = Color(0.58f, 0.54f, 0.52f);
}

}  // namespace bistrova::content
