// Timed movement of the queue on the virtual clock: blinking, and the settlement walk.
#include <algorithm>
#include <string>
#include <vector>

#include "queue_support.h"

namespace bistrova::testing_support {
namespace {

// Boots the game to its first queue and moves the virtual clock by hand, so that blinks and walks
// can be checked at chosen moments. One test steps frame by frame and notes when each customer
// starts to blink; the other samples the settlement about 0.5, 1 and 4 seconds after it starts.
// The blink tolerance is given in kFrame because the test sees the scene only once a frame.
constexpr float kFrame = GameSession::kFrame;

TEST_F(QueueTest, EveryCustomerBlinksOneSecondAfterArrivingThenEveryFiveSeconds) {
  Boot(Options(), {}, 1);
  RunToGame();
  const double arrived = engine().time();  // the director's first frame built the queue

  struct Watch {
    Animator* animator = nullptr;
    GameObject* eyeL = nullptr;
    bool closing = false;
    std::vector<double> blinks;
    float lowest = 1;
  };
  std::vector<Watch> watches;
  for (int i = 0; i < queue().childCount(); ++i) {
    AnimaController& faces = FacesOf(*queue().GetChild(i));
    ASSERT_TRUE(faces.eye);
    EXPECT_EQ(faces.eye.get(), faces.emotion[1]->GetChild(1));
    Watch& w = watches.emplace_back();
    w.animator = faces.eye->GetComponent<Animator>();
    w.eyeL = faces.eye->Find("EyeL");
    ASSERT_TRUE(watches.back().animator && watches.back().eyeL);
  }
  // Long enough for the third blink at 11 s and too short for a fourth at 16 s, which is why
  // exactly three are expected.
  for (int frame = 0; frame < 12 * 60; ++frame) {
    session().Step();
    for (Watch& w : watches) {
      const bool closing = w.animator->IsInState("blink");
      // Records a blink only on the frame that enters the state; a blink lasting several frames
      // would otherwise be counted several times.
      if (closing && !w.closing) w.blinks.push_back(engine().time() - arrived);
      w.closing = closing;
      w.lowest = std::min(w.lowest, w.eyeL->localScale().y);
    }
  }
  for (size_t i = 0; i < watches.size(); ++i) {
    SCOPED_TRACE("place " + std::to_string(i));
    const std::vector<double>& blinks = watches[i].blinks;
    ASSERT_EQ(blinks.size(), 3u) << ::testing::PrintToString(blinks);
    for (size_t k = 0; k < blinks.size(); ++k) EXPECT_NEAR(blinks[k], 1.0 + 5.0 * k, 2.5 * kFrame) << "blink " << k;
    EXPECT_LT(watches[i].lowest, 0.2f) << "the eyes really shut";
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(QueueTest, AtSettlementTheServedCustomerWalksOffAndTheOthersStepUp) {
  Boot(Options(), {}, 1);
  RunToGame();
  session().RunFor(0.5f);
  // Positions are copied before the walk starts, since the customer from place i must end at
  // places[i - 1].
  std::vector<Vec3> places;
  for (int i = 0; i < queue().childCount(); ++i) places.push_back(queue().GetChild(i)->localPosition());
  ASSERT_EQ(places.size(), 4u);
  GameObject& served = front();
  const Quat turned = Quat::Euler({0, -90, 0});

  director().SetAnima();
  session().RunFor(0.5f);
  EXPECT_GT(Quat::Angle(served.localRotation(), turned), 5.0f) << "still turning";
  for (int i = 1; i < 4; ++i) {
    GameObject& c = *queue().GetChild(i);
    EXPECT_GT(Distance(c.localPosition(), places[i - 1]), 0.05f) << "still on the way, place " << i;
    EXPECT_EQ(AnimatorOf(c).GetInteger("stateNum"), 6);
    EXPECT_EQ(AnimatorOf(c).currentStateName(), "step");
  }
  EXPECT_EQ(AnimatorOf(served).GetInteger("stateNum"), 5);
  EXPECT_EQ(AnimatorOf(served).currentStateName(), "walk");

  // The extra frame carries the clock past the one-second mark, where the turn and the step up
  // must be finished.
  session().RunFor(0.5f + kFrame);
  EXPECT_LT(Quat::Angle(served.localRotation(), turned), 0.5f) << "turned in one second";
  EXPECT_LT(served.localPosition().x, places[0].x - 0.5f);
  EXPECT_GT(served.localPosition().x, -7.65f + 0.5f) << "still walking";
  for (int i = 1; i < 4; ++i)
    EXPECT_NEAR(Distance(queue().GetChild(i)->localPosition(), places[i - 1]), 0, 1e-4f) << "moved up, place " << i;

  // 0.5 + 0.5 + 3 s plus the one extra frame comes to just over the four seconds of the walk.
  session().RunFor(3.0f);
  EXPECT_NEAR(served.localPosition().x, -7.65f, 1e-4f) << "gone along x in four seconds";
  EXPECT_NEAR(served.localPosition().z, places[0].z, 1e-5f);
  EXPECT_EQ(AnimatorOf(served).currentStateName(), "walk");
  for (int i = 1; i < 4; ++i) {
    GameObject& c = *queue().GetChild(i);
    EXPECT_NEAR(Distance(c.localPosition(), places[i - 1]), 0, 1e-4f);
    EXPECT_EQ(AnimatorOf(c).currentStateName(), "stand") << "standing at the new place, not stepping again";
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
