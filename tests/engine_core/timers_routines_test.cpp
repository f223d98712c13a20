// Timers and routines: when they fire, and that they end with their owner.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace bistrova {
namespace {

// Measures when delayed calls and coroutines fire and makes sure they stop with the component that
// owns them. One helper component supplies both kinds of routine: a finite one that logs each
// stage with its frame number, and an endless one that counts its turns. Tests advance the engine
// by amounts that fall between two due times, so frame rounding cannot change the counts.
constexpr float kFrame = 1.0f / 60.0f;

class Clocked : public Behaviour {
 public:
  std::vector<double> fired;
  std::vector<std::string> steps;
  // Stores entries such as "begin@1"; the number after the @ is the frame in which the line ran.
  void Mark(std::string what) { steps.push_back(what + "@" + std::to_string(Engine::Current().frameCount())); }
  Routine Waits() {
    Mark("begin");
    co_await WaitForSeconds{0.5f};
    Mark("after0.5");
    co_await WaitForEndOfFrame{};
    Mark("endOfFrame");
    co_await NextFrame{};
    Mark("nextFrame");
  }
  // The counter belongs to the caller and has to outlive the routine. It goes up before the first
  // wait, so starting the routine already counts as one turn.
  Routine Forever(int* counter) {
    for (;;) {
      ++*counter;
      co_await WaitForSeconds{0.1f};
    }
  }
};

TEST(Timers, OneShotAndRepeatingByNameWithCancel) {
  Engine engine;
  auto* c = GameObject::Create("c")->AddComponent<Clocked>();
  int once = 0, repeat = 0;
  c->Invoke([&] { ++once; }, 1.0f);
  c->InvokeRepeating(
      "FailedRewardRequest", [&] { ++repeat; }, 3.0f, 3.0f);
  EXPECT_TRUE(c->IsInvoking("FailedRewardRequest"));
  engine.RunFor(0.95f);
  EXPECT_EQ(once, 0);
  engine.RunFor(0.1f);
  EXPECT_EQ(once, 1);
  engine.RunFor(8.0f);  // t ~ 9.04: runs at 3, 6, 9
  EXPECT_EQ(repeat, 3);
  c->CancelInvoke("FailedRewardRequest");
  EXPECT_FALSE(c->IsInvoking("FailedRewardRequest"));
  engine.RunFor(10.0f);
  EXPECT_EQ(repeat, 3);
  EXPECT_EQ(once, 1);
}

TEST(Timers, EndWithTheirOwnerAndAcrossASceneLoad) {
  Engine engine;
  engine.scenes().Register("Game", 1, [] {});
  // The component is created inside a loaded scene, so the second load has something to remove.
  engine.scenes().LoadScene("Game");
  engine.Step(kFrame);
  auto* c = GameObject::Create("c")->AddComponent<Clocked>();
  int fired = 0;
  c->InvokeRepeating(
      "tick", [&] { ++fired; }, 0.1f, 0.1f);
  int loops = 0;
  c->StartCoroutine(c->Forever(&loops));
  // Ticks fall at 0.1, 0.2 and 0.3 s. The next is due at 0.4 s, after the load below has removed
  // the owner at about 0.37 s.
  engine.RunFor(0.35f);
  EXPECT_EQ(fired, 3);
  int loopsBefore = loops;
  EXPECT_GE(loopsBefore, 3);
  engine.scenes().LoadScene("Game");
  engine.Step(kFrame);
  engine.RunFor(1.0f);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(loops, loopsBefore);
}

TEST(Routines, RunAtOnceUntilTheFirstWaitThenResumeOnTime) {
  Engine engine;
  engine.Step(kFrame);  // frame 1
  auto* c = GameObject::Create("c")->AddComponent<Clocked>();
  c->StartCoroutine(c->Waits());
  ASSERT_EQ(c->steps, (std::vector<std::string>{"begin@1"}));
  engine.RunFor(0.45f);
  EXPECT_EQ(c->steps.size(), 1u);
  while (c->steps.size() < 2) engine.Step(kFrame);
  // The routine began one frame in, so its wait ends at about 0.517 s at the earliest, and it
  // resumes within one more frame.
  EXPECT_GE(engine.time(), 0.5 + kFrame - 1e-6);
  EXPECT_LT(engine.time(), 0.5 + 2 * kFrame + 1e-6);
  // Two entries arrive in a single step: the one after the wait and the one at the end of that
  // same frame.
  ASSERT_EQ(c->steps.size(), 3u);
  long resumedAt = std::stol(c->steps[1].substr(c->steps[1].find('@') + 1));
  EXPECT_EQ(c->steps[2], "endOfFrame@" + std::to_string(resumedAt));  // same frame, at its end
  engine.Step(kFrame);
  EXPECT_EQ(c->steps.back(), "nextFrame@" + std::to_string(resumedAt + 1));
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  Engine engine;
  auto* a = GameObject::Create("a")->AddComponent<Clocked>();
  auto* b = GameObject::Create("b")->AddComponent<Clocked>();
  int na = 0, nb = 0;
  a->StartCoroutine(a->Forever(&na));
  b->StartCoroutine(b->Forever(&nb));
  engine.RunFor(0.25f);
  int na0 = na, nb0 = nb;
  a->gameObject()->SetActive(false);
  // Destruction waits for the end of the next frame, at about 0.27 s; the routine's fourth turn is
  // not due before 0.3 s, so the count stays the same.
  Destroy(b->gameObject());
  engine.RunFor(1.0f);
  EXPECT_EQ(na, na0);
  EXPECT_EQ(nb, nb0);
  a->gameObject()->SetActive(true);  // a stopped routine does not come back
  engine.RunFor(0.5f);
  EXPECT_EQ(na, na0);
}

}  // namespace
}  // namespace bistrova
