/*
 * Turns a few literal tables and two sprites generated in memory into a complete scene, so no
 * image files are needed. Build runs once inside a BuildScope: it makes the objects in a fixed
 * order, dresses them with sprites from Checker and Panel, places most of the interface through
 * Ui, and hands back a Scene of pointers to what callers use later. Start takes that Scene and
 * sets the two particle systems playing, so it has to come after Build.
 */
#pragma once
// A small scene with everything the renderer draws: camera, light, each mesh shape, a
// particle burst, a world-space label and a screen-space canvas with panels, a progress
// bar, a disabled button and the three languages' sample texts. Shared by the window tests
// and the frame benchmark.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova::window::demo {

// Build shows these from top to bottom in this order and loops over exactly three, so a change in
// length has to be made there too.
inline const char* const kSampleTexts[3] = {"简体中文 金币 第1天", "بالعربية عملات اليوم 12", "English Coins Day 1"};

// Panel colour behind each sample text; texts are black on it.
inline constexpr Color kPanelColor{1, 1, 1, 1};

// Squares are 8 pixels wide, and the square at x = 0, y = 0 takes b, because an even sum of square
// indices picks b. At size 16, x = 8, y = 0 gives 1 and so a, while x = 8, y = 8 gives 2 and so b.
inline SpritePtr Checker(int size, Color a, Color b, const char* name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = s->height = size;
  s->rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Color c = ((x / 8 + y / 8) % 2) ? a : b;
      uint8_t* p = &s->rgba[(static_cast<size_t>(y) * size + x) * 4];
      // The cast drops the fraction, so 0.5 becomes 127. Channels have to lie within 0 to 1 to fit
      // a byte.
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = static_cast<uint8_t>(c.a * 255);
    }
  return s;
}

// A rounded panel with a 12-pixel border for nine-slicing.
inline SpritePtr Panel() {
  auto s = std::make_shared<Sprite>();
  s->name = "panel";
  s->width = s->height = 48;
  // The border equals the corner radius used below, so the curved parts lie wholly inside the
  // corner slices and are not stretched.
  s->border = {12, 12, 12, 12};
  s->rgba.resize(48 * 48 * 4);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      // How far the pixel lies beyond the inner square 12 to 35, which is zero within it. At x =
      // 0, y = 24 dx is 12, and 144 is still inside; at 0, 0 the sum is 288, so the corner is cut
      // away. The rim starts above a distance of 9, which makes it 3 pixels wide on the straight
      // sides: x = 3 gives 81 and is already fill.
      const float dx = std::max({0.0f, 12.0f - x, x - 35.0f}), dy = std::max({0.0f, 12.0f - y, y - 35.0f});
      const bool inside = dx * dx + dy * dy <= 144;
      const bool edge = inside && dx * dx + dy * dy > 81;
      uint8_t* p = &s->rgba[(static_cast<size_t>(y) * 48 + x) * 4];
      p[0] = edge ? 90 : 255;
      p[1] = edge ? 60 : 255;
      p[2] = edge ? 30 : 255;
      p[3] = inside ? 255 : 0;
    }
  return s;
}

// Plain pointers that the struct never frees. They are null until Build fills them in, and can be
// used only while the objects they point to exist.
struct Scene {
  GameObject* camera = nullptr;
  GameObject* light = nullptr;
  GameObject* canvas = nullptr;
  ParticleSystem* burst = nullptr;
  std::vector<Text*> texts;  // the three sample texts
  std::vector<GameObject*> meshes;
};

// Callers pass equal anchors for elements of a fixed size, and anchors from 0 to 1 for those that
// follow their parent, where the size may be zero or negative.
inline GameObject* Ui(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec3 pos = {}) {
  GameObject* o = GameObject::Create(name, parent);
  RectLayout& r = o->rect();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.sizeDelta = size;
  o->SetLocalPosition(pos);
  return o;
}

// Builds into the active scene (or the engine's scene for new objects).
inline Scene Build(Engine& engine) {
  Scene s;
  // Create is given no engine, so the scope must be open before the first object is made. It lasts
  // until Build returns.
  Engine::BuildScope scope(engine);
  s.camera = GameObject::Create("Main Camera");
  auto* cam = s.camera->AddComponent<Camera>();
  cam->backgroundColor = Color::Hex(0x87CEEB);
  s.camera->SetPosition({0, 3.2f, -6.5f});
  s.camera->LookAt({0, 0.6f, 0});

  s.light = GameObject::Create("MainLight");
  s.light->AddComponent<Light>()->intensity = 0.9f;
  s.light->SetEulerAngles({50, -30, 0});

  struct MeshRecipe {
    const char* name;
    MeshShape shape;
    Vec3 size, pos;
    Color color;
  };
  // The order matters, because meshes are picked by index below. Heights are chosen so that things
  // rest on each other: the counter is 0.6 high with its centre at 0.3, so its top is at 0.6,
  // where the plate, centred at 0.63 and 0.06 thick, begins.
  const MeshRecipe meshRecipes[] = {
      {"Floor", MeshShape::Box, {9, 0.2f, 6}, {0, -0.1f, 1}, Color::Hex(0xC89B6D)},
      {"Counter", MeshShape::RoundedBox, {3, 0.6f, 1.2f}, {0, 0.3f, 0.5f}, Color::Hex(0xF2E2C4)},
      {"Plate", MeshShape::Disc, {1.1f, 0.06f, 1.1f}, {-0.8f, 0.63f, 0.4f}, Color::White()},
      {"Tomato", MeshShape::Sphere, {0.45f, 0.4f, 0.45f}, {-0.8f, 0.86f, 0.4f}, Color::Hex(0xE0402A)},
      {"Bottle", MeshShape::Capsule, {0.3f, 0.9f, 0.3f}, {0.9f, 1.05f, 0.6f}, Color::Hex(0x3A8F3A)},
      {"Cup", MeshShape::Cylinder, {0.35f, 0.45f, 0.35f}, {0.3f, 0.83f, 0.2f}, Color::Hex(0x4060D0)},
      {"Hat", MeshShape::Cone, {0.5f, 0.6f, 0.5f}, {-2.6f, 0.3f, 0.0f}, Color::Hex(0xF0C020)},
      {"Donut", MeshShape::Torus, {0.6f, 0.2f, 0.6f}, {2.4f, 0.1f, -0.2f}, Color::Hex(0xD07090)},
      {"Sign", MeshShape::Quad, {1.2f, 0.8f, 0}, {0, 1.8f, 1.8f}, Color::White()},
  };
  for (const MeshRecipe& m : meshRecipes) {
    GameObject* o = GameObject::Create(m.name);
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = m.shape;
    r->size = m.size;
    r->color = m.color;
    o->SetPosition(m.pos);
    s.meshes.push_back(o);
  }
  // The last recipe is the sign; a row added after it would take the texture instead.
  s.meshes.back()->GetComponent<MeshRenderer>()->texture =
      Checker(32, Color::Hex(0x202020), Color::Hex(0xFFD040), "sign");
  // Index 6 is the hat, counting from the floor at 0.
  s.meshes[6]->GetComponent<MeshRenderer>()->glossiness = 0.9f;

  GameObject* sparks = GameObject::Create("Sparks");
  sparks->SetPosition({0.3f, 1.2f, 0.2f});
  s.burst = sparks->AddComponent<ParticleSystem>();
  s.burst->loop = true;
  s.burst->count = 40;
  s.burst->speed = 1.2f;
  s.burst->spread = 40;

  // World-space label over the counter.
  GameObject* label = GameObject::Create("Label");
  auto* wc = label->AddComponent<Canvas>();
  wc->renderMode = CanvasMode::WorldSpace;
  wc->worldCamera = cam;
  label->rect().sizeDelta = {200, 60};
  label->SetPosition({-0.8f, 1.4f, 0.4f});
  // Brings the 200 by 60 canvas down to 1 by 0.3 world units, small enough to float above the
  // tomato, whose x and z it shares.
  label->SetLocalScale({0.005f, 0.005f, 0.005f});
  auto* lt = GameObject::Create("Text", label)->AddComponent<Text>();
  lt->gameObject()->rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
  lt->text = "Tomato";
  lt->color = Color::Black();

  // Screen-space interface.
  s.canvas = GameObject::Create("MenuUI");
  s.canvas->AddComponent<Canvas>();
  auto* scaler = s.canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;

  GameObject* top = Ui("TopBar", s.canvas, {0, 1}, {1, 1}, {-40, 160}, {0, -100, 0});
  auto* topImage = top->AddComponent<Image>();
  topImage->sprite = Panel();
  topImage->type = ImageType::Sliced;
  topImage->color = Color::Hex(0xF0A040);
  GameObject* coin = Ui("Coin", top, {0, 0.5f}, {0, 0.5f}, {110, 110}, {90, 0, 0});
  coin->AddComponent<Image>()->sprite = Checker(16, Color::Hex(0xFFC000), Color::Hex(0xFFE070), "coin");
  GameObject* coins = Ui("CoinText", top, {0, 0}, {1, 1}, {-200, 0}, {60, 0, 0});
  auto* coinsText = coins->AddComponent<Text>();
  coinsText->text = "1280";
  coinsText->fontSize = 80;
  coinsText->color = Color::White();
  coinsText->outlineColor = Color::Hex(0x603010);
  coinsText->alignment = TextAnchor::MiddleLeft;

  // The panels sit at y = 700, 530 and 360. They are 150 high, so a step of 170 leaves gaps of 20.
  for (int i = 0; i < 3; ++i) {
    GameObject* panel =
        Ui("SamplePanel", s.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 150}, {0, 700.0f - 170.0f * i, 0});
    panel->AddComponent<Image>()->color = kPanelColor;
    GameObject* t = Ui("Sample", panel, {0, 0}, {1, 1}, {-40, -20});
    auto* text = t->AddComponent<Text>();
    text->text = kSampleTexts[i];
    text->fontSize = 64;
    text->color = Color::Black();
    s.texts.push_back(text);
  }

  GameObject* bar = Ui("Progress", s.canvas, {0.5f, 0}, {0.5f, 0}, {800, 60}, {0, 380, 0});
  bar->AddComponent<Image>()->color = Color::Hex(0x404040);
  GameObject* fill = Ui("Fill", bar, {0, 0}, {1, 1}, {0, 0});
  auto* fillImage = fill->AddComponent<Image>();
  fillImage->color = Color::Hex(0x40C040);
  fillImage->type = ImageType::Filled;
  fillImage->fillAmount = 0.65f;

  GameObject* button = Ui("NextBtn", s.canvas, {0.5f, 0}, {0.5f, 0}, {420, 140}, {0, 200, 0});
  auto* bimg = button->AddComponent<Image>();
  bimg->sprite = Panel();
  bimg->type = ImageType::Sliced;
  bimg->color = Color::Hex(0x60B0FF);
  auto* btn = button->AddComponent<Button>();
  // Switched off so that the disabled tint shows on the image that shares this object.
  btn->SetInteractable(false);
  auto* btext = Ui("Text", button, {0, 0}, {1, 1}, {0, 0})->AddComponent<Text>();
  btext->text = "Next";
  btext->bold = true;

  GameObject* confetti = Ui("Confetti", s.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, -420, 0});
  auto* cps = confetti->AddComponent<ParticleSystem>();
  cps->loop = true;
  // Speeds here are in canvas units, hence 300 where the burst in the world has 1.2.
  cps->speed = 300;
  cps->gravity = 300;
  cps->size = 18;
  cps->spread = 60;
  return s;
}

// Burst players start once the scene runs.
inline void Start(Scene& s) {
  // Needs a Scene that came from Build, since burst and canvas are used without a null check.
  s.burst->Play();
  // The confetti has no field in Scene and is found by name, so the string must match the one in
  // Build. If no such child is found, it is passed over.
  if (GameObject* c = s.canvas->Find("Confetti")) c->GetComponent<ParticleSystem>()->Play();
}

}  // namespace bistrova::window::demo
