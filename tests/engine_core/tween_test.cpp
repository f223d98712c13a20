// Tweens: easing curves, loops, paths, zero duration and target lifetime.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/comfort.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace bistrova {
namespace {

// Used both as the size of a manual step and as the slack on completion times, since a completion
// is only noticed on a frame.
constexpr float kFrame = 1.0f / 60.0f;

TEST(Ease, PennerCurvesAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The values can be worked by hand. OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375.
  // Each In curve is its Out curve turned round, 1 - Out(1 - t): InBounce at 0.1 is 1 - 0.988125 =
  // 0.011875, from the OutBounce row at 0.9.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBack, 0.8f, 1.0464506f},
      {Ease::OutBounce, 0.2f, 0.3025f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InBounce, 0.1f, 0.011875f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  // Every curve must meet 0 and 1 at its ends, even those that overshoot between them, or a tween
  // would jump at its start or miss its target.
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::InBounce, Ease::OutBounce}) {
    EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-6f);
    EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-6f);
  }
}

TEST(Tweens, DefaultEasingIsOutQuadAndCompletionComesOnTime) {
  Engine engine;
  GameObject* o = GameObject::Create("o");
  double completedAt = -1;
  DOLocalMove(o, {10, 0, 0}, 1.0f).OnComplete([&] { completedAt = engine.time(); });
  engine.RunFor(0.5f);
  // Halfway in time OutQuad is at 0.75, so x is 7.5 where a linear move would be at 5. One frame
  // moves x by about 0.17 here, so the tolerance also catches a tween that runs a frame early or
  // late.
  EXPECT_NEAR(o->localPosition().x, 7.5f, 0.05f);
  engine.RunFor(0.6f);
  EXPECT_FLOAT_EQ(o->localPosition().x, 10.0f);
  EXPECT_NEAR(completedAt, 1.0, kFrame + 1e-6);
}

TEST(Tweens, UnderReducedMotionMoveSoonerWithoutOvershootAndStillEndOnTime) {
  Engine engine;
  // Set before either tween is made, so both live wholly under the setting.
  engine.GetModule<Comfort>()->SetReducedMotion(true);
  GameObject* o = GameObject::Create("o");
  GameObject* pulse = GameObject::Create("pulse");
  double completedAt = -1;
  float most = 0;
  DOLocalMoveX(o, 10, 2.0f).SetEase(Ease::OutBack).OnComplete([&] { completedAt = engine.time(); });
  DOScale(pulse, 2.0f, 0.5f).SetEase(Ease::OutBounce).SetLoops(2, LoopType::Yoyo);
  engine.RunFor(0.25f);
  // The pulse is halfway through its first play, where OutBounce gives about 0.77 of the way. A
  // shortened loop could already have reached 2.
  EXPECT_LT(pulse->localScale().x, 2.0f) << "a loop keeps its rhythm";
  // Stepped frame by frame because an overshoot shows only between start and end; checking the
  // final position alone would miss it.
  while (engine.time() < 0.7) {
    engine.Step(kFrame);
    most = std::max(most, o->localPosition().x);
  }
  // Plain OutBack at 0.7 of 2 s (t = 0.35) would be near 9.77 and still heading for its overshoot,
  // so exactly 10 shows that the move itself was shortened.
  EXPECT_FLOAT_EQ(o->localPosition().x, 10.0f) << "there well before its end";
  EXPECT_LE(most, 10.0f);
  // Still the -1 it began with: arriving early must not fire the completion early, because game
  // code may chain on it.
  EXPECT_LT(completedAt, 0);
  engine.RunFor(1.4f);
  EXPECT_NEAR(completedAt, 2.0, kFrame + 1e-6) << "the completion keeps its time";
}

TEST(Tweens, YoyoTwiceEndsWhereItStartedAndThenChains) {
  // Out and back, then a settle: the placement pop of an ingredient.
  Engine engine;
  GameObject* o = GameObject::Create("o");
  double yoyoDone = -1;
  // The duration is for one play, so two plays complete at 1.0 s, not 0.5 s. The callback starts a
  // new tween on the same object from inside a completion, so the tween update has to cope with
  // additions while it runs.
  DOScale(o, 1.2f, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    yoyoDone = engine.time();
    DOScale(o, 1.0f, 0.5f).SetEase(Ease::InBack);
  });
  engine.RunFor(0.5f);
  EXPECT_NEAR(o->localScale().x, 1.2f, 0.02f);
  engine.RunFor(0.51f);
  EXPECT_NEAR(yoyoDone, 1.0, kFrame + 1e-6);
  // The chained tween runs from 1 to 1, so InBack's dip has no distance to scale and the value
  // holds.
  EXPECT_NEAR(o->localScale().x, 1.0f, 1e-3f);
}

TEST(Tweens, RestartLoopsStartEachPlayFromTheStartValue) {
  Engine engine;
  GameObject* o = GameObject::Create("o");
  float value = 0.2f;
  int completes = 0;
  // The setter gets the eased fraction, not a time, and maps 0..1 onto 0.2..1.0. With no loop type
  // given, each of the 8 plays begins again at 0.2.
  MakeTween(o, 0.5f, [&](float k) { value = 0.2f + (1.0f - 0.2f) * k; }).SetLoops(8).OnComplete([&] { ++completes; });
  // About 0.02 s into the second play OutQuad has covered roughly 0.08, so value is near 0.26.
  // Without the restart it would still be at 1.
  engine.RunFor(0.52f);
  EXPECT_LT(value, 0.35f);  // second play has just restarted
  // This brings the total to 4.02 s, just past 8 plays of 0.5 s. The completion belongs to the
  // whole tween, so it counts one and not eight.
  engine.RunFor(3.5f);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(value, 1.0f);
  // Yoyo with an odd count ends at the target.
  GameObject* p = GameObject::Create("p");
  // Three plays go out, back and out again, taking 0.9 s of the 1.0 s run below.
  DOScale(p, 2.0f, 0.3f).SetLoops(3, LoopType::Yoyo);
  engine.RunFor(1.0f);
  EXPECT_FLOAT_EQ(p->localScale().x, 2.0f);
}

TEST(Tweens, PathTakesItsTimeAtConstantSpeedAndRestartsEndlessly) {
  Engine engine;
  GameObject* car = GameObject::Create("car");
  car->SetLocalPosition({0, 0, 0});
  // The car's own position is the first point of the path, so three listed points make three legs
  // of 10 units. Over 30 s that is one unit a second.
  std::vector<Vec3> route = {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  DOLocalPath(car, route, 30.0f, {true, 0.001f}).SetEase(Ease::Linear).SetLoops(-1);
  engine.RunFor(15.0f);  // half of 30 length units: the middle of the second leg
  EXPECT_NEAR(car->localPosition().x, 10.0f, 0.05f);
  EXPECT_NEAR(car->localPosition().z, 5.0f, 0.05f);
  EXPECT_NEAR(car->forward().z, 1.0f, 1e-3f);  // facing along the second leg
  // At 29.95 s the first lap is almost over, which pins the end of the route just before the wrap.
  engine.RunFor(14.95f);
  EXPECT_NEAR(car->localPosition().x, 0.0f, 0.1f);
  EXPECT_NEAR(car->localPosition().z, 10.0f, 0.1f);
  engine.RunFor(0.1f);  // back at the start for the next lap
  EXPECT_LT(car->localPosition().x, 0.2f);
  EXPECT_LT(car->localPosition().z, 0.2f);
}

TEST(Tweens, ZeroDurationAppliesAtOnceAndRotationTakesTheShortWay) {
  Engine engine;
  GameObject* o = GameObject::Create("o");
  bool done = false;
  // The value is checked before any frame has run, while the completion is only required after the
  // next step.
  DOLocalMoveY(o, 0.5f, 0).OnComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(o->localPosition().y, 0.5f);
  engine.Step(kFrame);
  EXPECT_TRUE(done);

  // From 350 to 10 is 20 degrees through 0 but 340 the other way. Halfway is 0 itself, which
  // rounding may report as just above 0 or just below 360, so the check below takes both sides.
  o->SetLocalEulerAngles({0, 350, 0});
  DOLocalRotate(o, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  engine.RunFor(0.5f);
  float y = o->localEulerAngles().y;
  EXPECT_TRUE(y < 1.0f || y > 359.0f) << y;  // through 0, not through 180
}

TEST(Tweens, EndSilentlyWhenTheirTargetIsDestroyed) {
  Engine engine;
  GameObject* o = GameObject::Create("o");
  bool completed = false;
  DOLocalMoveX(o, 5, 1.0f).OnComplete([&] { completed = true; });
  engine.RunFor(0.3f);
  Destroy(o);
  // Runs past the 1.0 s at which the completion would have come, so a late callback would be
  // caught too.
  engine.RunFor(1.0f);
  EXPECT_FALSE(completed);
  // The tween must also leave the active list; one that merely skipped its dead target would stay
  // there and pile up over a long session.
  EXPECT_EQ(engine.GetModule<TweenModule>()->activeCount(), 0);
  EXPECT_EQ(engine.callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova
