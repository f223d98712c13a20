// Frame step cost of a scene with many objects and running tweens.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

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
  // Untimed, so work done once on the first step stays out of the figure.
  engine.Step(1 / 60.f);
  for (auto _ : state) engine.Step(1 / 60.f);
  // The inverted rate is seconds per object: a 100 us step over 2000 objects gives 50 ns.
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetStderr(true);
}
BENCHMARK(BM_FrameStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bistrova
