// Frame step cost of a scene with many objects, running tweens and animators, and the heap
// allocations a frame makes on the main thread (allocs_per_frame: 0 is the aim).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/animator.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

#include <algorithm>
#include <memory>

namespace bistrova {
namespace {

// Times whole engine steps while two things change the same objects: a script turns each one a
// degree per update, and an endless tween moves its local position.
class Spinner : public Behaviour {
 public:
  void Update() override { gameObject()->SetLocalEulerAngles({0, angle += 1.0f, 0}); }
  float angle = 0;
};

void BM_FrameStep(benchmark::State& state) {
  Log::SetStderr(false);
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  GameObject* root = GameObject::Create("root");
  for (int i = 0; i < n; ++i) {
    GameObject* o = GameObject::Create("o" + std::to_string(i), GameObject::Create("g", root));
    o->AddComponent<Spinner>();
    DOLocalMove(o, {static_cast<float>(i % 10), 1, 0}, 1e6f).SetLoops(-1, LoopType::Yoyo);
  }
  // Every tenth object also plays a looping clip on its child through an animator.
  auto clip = std::make_shared<AnimationClip>();
  clip->loop = true;
  clip->tracks.push_back({"arm", {{0, {0, 0, 0}}, {1, {0, 1, 0}}}, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}, {}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddInt("speed", 1);
  controller->AddState("Idle", clip);
  controller->AddState("Walk", clip);
  controller->AddTransition("Idle", "Walk").conditions.push_back({AnimatorCondition::Mode::Greater, "speed", 5});
  for (int i = 0; i < n; i += 10) {
    GameObject* o = root->GetChild(i)->GetChild(0);
    GameObject::Create("arm", o);
    o->AddComponent<Animator>()->runtimeAnimatorController = controller;
  }
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  long frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    bench::AllocCounter::Scope counting;
    engine.Step(1 / 60.f);
    allocations += bench::AllocCounter::count;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max(1L, frames));
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetStderr(true);
}
BENCHMARK(BM_FrameStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistrova
