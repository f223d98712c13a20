// Animator state machines driven by the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"
#include "platform/animator.h"
#include "platform/log.h"

namespace bistrova {
namespace {

// Counts its state's enters and exits; on exit it hands over as the customer's end state does.
class HandOver : public StateMachineBehaviour {
 public:
  int enters = 0, exits = 0;
  std::vector<std::string> stateAtExit;
  void OnStateEnter(Animator&) override { ++enters; }
  void OnStateExit(Animator& a) override {
    ++exits;
    // Records the name the animator reports during the exit, which must still be the state being
    // left.
    stateAtExit.push_back(a.currentStateName());
    // Moving stateNum off 3 also keeps the Idle to React condition from holding again later.
    a.SetInteger("stateNum", 4);
  }
};

// Builds a clip with a single track. The track's first field names the child it poses, and an
// empty name means the animator's own object.
AnimationClipPtr Clip(std::string name, float length, bool loop, AnimationTrack track) {
  auto c = std::make_shared<AnimationClip>();
  c->name = std::move(name);
  c->length = length;
  c->loop = loop;
  c->tracks.push_back(std::move(track));
  return c;
}

// The handOver is shared with the controller's React state, so a test can still read its counts
// after the object is destroyed.
struct Customer {
  GameObject* object;
  Animator* animator;
  std::shared_ptr<HandOver> handOver;
};

// Builds the state graph the tests share. GameObject::Create is given no engine, so each test
// constructs its Engine before calling this.
Customer MakeCustomer() {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddInt("stateNum").AddTrigger("blink");
  // Idle slides x from 0 to 1 in one second, so the object's x reads directly as the time into the
  // loop.
  controller->AddState("Idle", Clip("idle", 1.0f, true, {"", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {}, {}}));
  AnimatorState& react =
      controller->AddState("React", Clip("react", 0.5f, false, {"Head", {}, {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}}, {}}));
  auto handOver = std::make_shared<HandOver>();
  // Attached before the next AddState, so the returned reference is not held while more states are
  // added.
  react.behaviours.push_back(handOver);
  controller->AddState("Done");
  controller->AddState("Blink");
  controller->AddTransition("Idle", "React").conditions.push_back({AnimatorCondition::Mode::Equals, "stateNum", 3});
  // There is no condition here, so time alone moves React on.
  controller->AddTransition("React", "Done").exitTime = 1.0f;
  controller->AddTransition("Idle", "Blink").conditions.push_back({AnimatorCondition::Mode::Trigger, "blink", 0});
  controller->AddTransition("Blink", "Idle").exitTime = 0.3f;
  // An empty source name makes this a transition from any state.
  controller->AddTransition("", "Idle").conditions.push_back({AnimatorCondition::Mode::Equals, "stateNum", 88});

  GameObject* o = GameObject::Create("customer");
  // The child must carry the name used in React's track for the pose to reach it.
  GameObject::Create("Head", o);
  auto* animator = o->AddComponent<Animator>();
  animator->runtimeAnimatorController = controller;
  return {o, animator, handOver};
}

TEST(AnimatorTest, StateBehaviourHearsItsExitExactlyOnce) {
  Engine engine;
  Customer c = MakeCustomer();
  engine.RunFrames(3, 0.1f);
  EXPECT_EQ(c.animator->currentStateName(), "Idle");

  c.animator->SetInteger("stateNum", 3);  // stays 3 until the exit changes it
  engine.Step(0.1f);
  EXPECT_EQ(c.animator->currentStateName(), "React");
  EXPECT_EQ(c.handOver->enters, 1);
  // Three steps after entry React is 0.3 / 0.5 = 0.6 through its clip, so the head has turned 0.6
  // * 90 = 54 degrees.
  engine.RunFrames(3, 0.1f);
  EXPECT_EQ(c.handOver->exits, 0);  // 0.3 of its 0.5 s
  // Mid-clip the child named by the track has turned.
  EXPECT_NEAR(c.object->Find("Head")->localEulerAngles().y, 54, 0.5f);

  // Three seconds is far more than React needs, which leaves many frames in which a repeated exit
  // would raise the count.
  engine.RunFrames(30, 0.1f);
  EXPECT_EQ(c.animator->currentStateName(), "Done");
  EXPECT_EQ(c.handOver->exits, 1);
  EXPECT_EQ(c.handOver->stateAtExit, (std::vector<std::string>{"React"}));
  // Proves that a parameter set from inside an exit callback sticks.
  EXPECT_EQ(c.animator->GetInteger("stateNum"), 4);
  // Done has no clip, so nothing writes over the head's last pose.
  EXPECT_NEAR(c.object->Find("Head")->localEulerAngles().y, 90, 1e-3f);  // the last pose holds

  // From any state back to Idle, once: a held condition does not re-enter it every frame.
  c.animator->SetInteger("stateNum", 88);
  // The first step takes the transition and the other nine play Idle, giving x = 0.9. Were Idle
  // entered again on each frame, its clip would keep restarting and x would stay near 0.
  engine.RunFrames(10, 0.1f);
  EXPECT_EQ(c.animator->currentStateName(), "Idle");
  EXPECT_NEAR(c.object->localPosition().x, 0.9f, 0.02f);  // looping clip, 0.9 s in
  EXPECT_EQ(c.handOver->enters, 1);
  EXPECT_EQ(engine.callbackErrors(), 0);
}

TEST(AnimatorTest, TriggerIsUsedByOneTransitionAndCanBeReset) {
  Engine engine;
  Customer c = MakeCustomer();
  engine.Step(0.1f);
  c.animator->SetTrigger("blink");
  // Setting a trigger only stores it; the transition is taken in the next step, which also clears
  // it.
  EXPECT_TRUE(c.animator->GetTrigger("blink"));
  engine.Step(0.1f);
  EXPECT_EQ(c.animator->currentStateName(), "Blink");
  EXPECT_FALSE(c.animator->GetTrigger("blink"));
  // Long enough for Blink to time out and return to Idle. A trigger left set would send Idle
  // straight back to Blink.
  engine.RunFrames(5, 0.1f);
  EXPECT_EQ(c.animator->currentStateName(), "Idle");  // once, not again

  c.animator->SetTrigger("blink");
  // Set and reset fall between two frames, so the state machine never sees the trigger raised.
  c.animator->ResetTrigger("blink");
  engine.RunFrames(3, 0.1f);
  EXPECT_EQ(c.animator->currentStateName(), "Idle");
}

TEST(AnimatorTest, UnknownParameterIsLoggedOnceAndIgnored) {
  Engine engine;
  Customer c = MakeCustomer();
  // Must exist before the calls below, since it can only collect lines logged from then on.
  LogCapture log;
  for (int i = 0; i < 3; ++i) c.animator->SetInteger("IdleNum", 2);
  // The call must not raise the trigger by accident: if it did, the step below would leave Idle
  // for Blink.
  c.animator->SetInteger("blink", 1);  // a trigger, not an integer
  engine.Step(0.1f);
  int lines = 0;
  // Adds the bool as 0 or 1, so lines ends up as the number of messages that mention the name.
  for (auto& l : log.lines()) lines += l.text.find("IdleNum") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.ContainsError("\"blink\" is a trigger"));
  EXPECT_EQ(c.animator->currentStateName(), "Idle");
}

TEST(AnimatorTest, DestroyedWhileInAStateSendsNoExit) {
  Engine engine;
  Customer c = MakeCustomer();
  c.animator->SetInteger("stateNum", 3);
  engine.Step(0.1f);
  // Asserted because zero exits would mean nothing had React never been entered.
  ASSERT_EQ(c.handOver->enters, 1);
  Destroy(c.object);
  // One second is longer than React's clip, so a surviving animator would have had time to leave
  // the state and count an exit.
  engine.RunFrames(10, 0.1f);
  EXPECT_EQ(c.handOver->exits, 0);
}

// A long clip (keys 30 a second, as the customers' are) whose value zigzags from key to
// key: a pose taken from the wrong pair of keys is far off.
TEST(AnimatorTest, ALongClipPosesFromThePairOfKeysAroundTheTime) {
  Engine engine;
  constexpr float kLength = 2.4f;
  constexpr int kKeys = 73;
  // 73 keys have 72 gaps between them, so a step is 2.4 / 72 = 1/30 s.
  const float step = kLength / (kKeys - 1);
  AnimationTrack track{"", {}, {}, {}};
  // Even keys sit at x = 0 and odd keys at x = 1.
  for (int k = 0; k < kKeys; ++k) track.position.push_back({step * static_cast<float>(k), {k % 2 ? 1.0f : 0.0f, 0, 0}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle", Clip("idle", kLength, false, track));
  GameObject* o = GameObject::Create("walker");
  auto* animator = o->AddComponent<Animator>();
  animator->runtimeAnimatorController = controller;
  // 150 frames make 2.5 s, a little past the clip's end, so the held last pose is checked as well.
  for (int frame = 0; frame < 150; ++frame) {
    engine.Step(1 / 60.0f);
    // Clamped so that the frames after the end compare against the final key.
    const float t = std::min(animator->normalizedTime() * kLength, kLength);
    const float at = t / step;
    // The last pair starts at key 71. At the very end at is 72, so k is held to 71 with frac 1,
    // which gives 1 - 1 = 0, the value of key 72.
    const int k = std::min(static_cast<int>(at), kKeys - 2);
    const float frac = at - static_cast<float>(k);
    // From an odd key the value falls from 1 to 0, from an even key it rises. At t = 0.05, at is
    // 1.5, k is 1 and frac is 0.5, so x should be 0.5.
    const float expected = k % 2 ? 1 - frac : frac;
    ASSERT_NEAR(o->localPosition().x, expected, 2e-3f) << "at " << t << " s";
  }
}

}  // namespace
}  // namespace bistrova
