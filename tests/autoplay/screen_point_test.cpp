// The bot's idea of where a thing shows on the screen: a tap there reaches it, whether it
// is an element of a scaled screen canvas, of a canvas standing in the 3D scene, or a 3D
// object with a collider.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/runner/autoplay.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova {
namespace {

class Presses : public Behaviour {
 public:
  int* count = nullptr;
  void OnMouseDown() override { ++*count; }
};

// A small button off the middle of its parent, its pivot in a corner, so that neither the
// parent's nor its own position is the middle of what shows.
GameObject* CornerButton(GameObject* parent, int* clicks) {
  GameObject* b = GameObject::Create("Button", parent);
  RectLayout& r = b->rect();
  r.anchorMin = r.anchorMax = {1, 0};
  r.pivot = {0, 1};
  r.sizeDelta = {60, 40};
  b->SetLocalPosition({-150, 120, 0});
  b->AddComponent<Image>();
  b->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
  return b;
}

TEST(ScreenPointOf, ATapThereReachesTheThing) {
  struct Case {
    const char* name;
    std::function<GameObject*(Camera&, int*)> make;
  };
  const Case cases[] = {
      {"screen_canvas",
       [](Camera&, int* hits) {
         GameObject* root = GameObject::Create("Canvas");
         root->rect();
         root->AddComponent<Canvas>();
         // Scaled by width from a smaller reference: canvas units are not pixels.
         root->AddComponent<CanvasScaler>()->referenceResolution = {540, 960};
         GameObject* panel = GameObject::Create("Panel", root);
         panel->rect().sizeDelta = {400, 300};
         panel->SetLocalPosition({-100, 200, 0});
         return CornerButton(panel, hits);
       }},
      {"world_canvas",
       [](Camera& camera, int* hits) {
         GameObject* sign = GameObject::Create("Sign");
         sign->rect().sizeDelta = {400, 300};
         auto* canvas = sign->AddComponent<Canvas>();
         canvas->renderMode = CanvasMode::WorldSpace;
         canvas->worldCamera = &camera;
         sign->SetPosition({0.6f, -0.4f, 2});
         sign->SetEulerAngles({20, 35, 0});
         sign->SetLocalScale({0.004f, 0.004f, 0.004f});
         return CornerButton(sign, hits);
       }},
      {"scene_object",
       [](Camera&, int* hits) {
         GameObject* box = GameObject::Create("Box");
         box->SetPosition({-0.7f, 0.5f, 3});
         box->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
         box->AddComponent<Presses>()->count = hits;
         return box;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine(EngineConfig{.screenWidth = 1080, .screenHeight = 1920});
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetPosition({0, 1, -2});
    eye->SetEulerAngles({10, 0, 0});
    Camera* camera = eye->AddComponent<Camera>();
    int hits = 0;
    GameObject* target = c.make(*camera, &hits);
    engine.Step(1 / 60.0f);
    EventSystem::UpdateCanvases(engine);

    const Vec2 p = ScreenPointOf(target);
    Tap(engine, p);
    EXPECT_EQ(hits, 1) << "tapped at " << p.x << "," << p.y;
    // Well beside it, nothing.
    Tap(engine, {p.x + 120, p.y + 120});
    EXPECT_EQ(hits, 1);
  }
}

}  // namespace
}  // namespace bistrova
