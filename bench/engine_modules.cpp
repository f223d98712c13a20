// Cost of the physics trigger step and of interface ray casts.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace bistrova {
namespace {

// Builds two scenes and times one engine module on each, calling the module directly so that the
// rest of a frame stays out of the figure. The physics scene moves its bodies before every step,
// and these handlers give contact events a cheap receiver. The interface scene is left unchanged
// and is queried at four fixed points in turn. Both report the average number of contacts or hits,
// so a time can be read against its load.
class Quiet : public Behaviour {
 public:
  long events = 0;
  void OnTriggerEnter(Collider&) override { ++events; }
  void OnTriggerStay(Collider&) override { ++events; }
  void OnTriggerExit(Collider&) override { ++events; }
};

// colliders in all: a tenth are kinematic bodies that sweep across the field; the rest are
// static triggers of the three shapes on a grid, as dishes, a board and food would be.
void BM_TriggerStep(benchmark::State& state) {
  Log::SetStderr(false);
  const int total = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<GameObject*> bodies;
  for (int i = 0; i < total; ++i) {
    bool body = i % 10 == 0;
    GameObject* o = GameObject::Create(body ? "body" : "trigger");
    // Columns and rows wrap at 20: 45 lands on (5, 2), and 400 falls on the cell of 0, so 800
    // colliders start two to a cell.
    o->SetPosition({static_cast<float>(i % 20), static_cast<float>(i / 20 % 20), 0});
    o->SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    Collider* c;
    // 10 and 3 share no factor, so the bodies get every shape too: 0 is a sphere, 10 a box, 20 a
    // capsule.
    switch (i % 3) {
      case 0:
        c = o->AddComponent<SphereCollider>();
        break;
      case 1:
        c = o->AddComponent<BoxCollider>();
        break;
      default:
        c = o->AddComponent<CapsuleCollider>();
        break;
    }
    o->AddComponent<Quiet>();
    if (body) {
      o->AddComponent<Rigidbody>()->isKinematic = true;
      bodies.push_back(o);
    } else {
      c->isTrigger = true;
    }
  }
  PhysicsModule* physics = engine.GetModule<PhysicsModule>();
  long steps = 0, contacts = 0;
  for (auto _ : state) {
    for (size_t b = 0; b < bodies.size(); ++b) {
      Vec3 p = bodies[b]->position();
      // x runs from 0 to 19.9 in steps of 0.1, then starts again, with neighbours 0.7 apart in
      // phase. At step 190 body 3 is at 211 % 200 * 0.1 = 1.1.
      p.x = static_cast<float>((steps + static_cast<long>(b) * 7) % 200) * 0.1f;
      bodies[b]->SetPosition(p);
    }
    physics->FixedStep();
    contacts += physics->contactCount();
    ++steps;
  }
  state.counters["contacts"] = benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(steps));
}
BENCHMARK(BM_TriggerStep)->Arg(50)->Arg(200)->Arg(800);

// A screen-space canvas of panels with rows of icons and labels, elements in all.
void BM_InterfaceRaycast(benchmark::State& state) {
  Log::SetStderr(false);
  const int total = static_cast<int>(state.range(0));
  Engine engine(EngineConfig{.screenWidth = 1080, .screenHeight = 1920});
  GameObject* root = GameObject::Create("MenuUI");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  EventSystem::UpdateCanvases(engine);
  int made = 0;
  // A full panel makes 19 elements: itself and nine pairs. For 300, fifteen panels give 285 and
  // the last adds itself and seven pairs.
  for (int p = 0; made < total; ++p) {
    GameObject* panel = GameObject::Create("panel", root);
    panel->rect().sizeDelta = {1000, 300};
    // Six rows from 800 down to -800 with gaps of 20; the seventh panel lies on the first, so
    // panels overlap.
    panel->SetLocalPosition({0, 800.0f - static_cast<float>(p % 6) * 320, 0});
    panel->AddComponent<Image>();
    ++made;
    for (int k = 0; k < 9 && made < total; ++k, made += 2) {
      GameObject* icon = GameObject::Create("icon", panel);
      icon->rect().sizeDelta = {100, 100};
      icon->SetLocalPosition({-400.0f + static_cast<float>(k) * 100, 0, 0});
      icon->AddComponent<Image>();
      GameObject* label = GameObject::Create("label", icon);
      label->rect().sizeDelta = {100, 30};
      label->AddComponent<Text>()->text = "12";
    }
  }
  EventSystem* events = engine.GetModule<EventSystem>();
  std::vector<RaycastResult> hits;
  const Vec2 points[] = {{540, 960}, {140, 1760}, {1000, 100}, {300, 1300}};
  size_t i = 0, found = 0;
  for (auto _ : state) {
    events->RaycastAll(points[i++ % 4], hits);
    found += hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(i));
}
BENCHMARK(BM_InterfaceRaycast)->Arg(300);

}  // namespace
}  // namespace bistrova
