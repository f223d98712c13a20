// The six customer templates against what the game drives: faces, the blinking eye, and an
// animation graph that answers every "stateNum" and "IdleNum" with a state that moves.
#include <algorithm>
#include <string>

#include "content/customers/customers.h"
#include "platform/resources.h"
#include "queue_support.h"

namespace bistrova::testing_support {
namespace {

// Checks each customer template for what the game relies on: its faces, its blink trigger, its
// animation states and the place of its hands. The game is booted first, then a copy of the
// template is spawned away from the queue and driven by setting the animator's integers and
// stepping frames. The motion test walks a table that pairs those integers with the expected state
// and with a part that has to move in it. The hand test compares the holding pose with the
// director's own station, so template and station have to change together.
struct Motion {
  int stateNum;
  int idleNum;
  const char* state;
  const char* part;  // a part that visibly moves in that state
};

// Only the stateNum 88 rows vary idleNum, which picks one of four waiting motions; the other rows
// leave it at 0.
constexpr Motion kMotions[] = {
    {88, 0, "idle", "Rig"},       {88, 1, "idle1", "Rig/Head"}, {88, 2, "idle2", "Rig/Head"},
    {88, 3, "idle3", "Rig/LegR"}, {0, 0, "angry", "Rig/Head"},  {1, 0, "shrug", "Rig/ArmL"},
    {2, 0, "nod", "Rig/Head"},    {3, 0, "joy", "Rig"},         {4, 0, "hold", "Rig/ArmR"},
    {5, 0, "walk", "Rig/LegL"},   {6, 0, "step", "Rig/LegR"},
};

// Takes the larger of the two measures, not their sum. A shift of 0.02 counts as 2 and a turn of
// 1.5 degrees as 1.5, so the result is 2, above the limit of 1 used below.
float Moved(const GameObject& part, Vec3 position, Quat rotation) {
  // Centimetres and degrees weigh alike.
  return std::max(Distance(part.localPosition(), position) * 100, Quat::Angle(part.localRotation(), rotation));
}

class TemplateTest : public QueueTest, public ::testing::WithParamInterface<int> {
 public:
  GameObject* Spawn() {
    const Prefab* prefab = Resources::LoadPrefab(content::CustomerTemplatePath(GetParam()));
    EXPECT_TRUE(prefab);
    // A fatal assertion cannot be used in a function that returns a value, so a missing template
    // is reported above and null goes back to the caller, who has to assert on it.
    if (!prefab) return nullptr;
    GameObject* c = Instantiate(*prefab);
    c->SetLocalPosition({20, 0, 0});  // out of the queue's way
    session().Step();
    return c;
  }
};

TEST_P(TemplateTest, HasFourFacesAndABlinkingEye) {
  Boot(Options(), {}, 1);
  RunToGame();
  GameObject* c = Spawn();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "customer_" + std::to_string(GetParam()) + "(Clone)");
  AnimaController& faces = FacesOf(*c);
  // Fatal, because emotion[1] is indexed a few lines further on.
  ASSERT_GE(faces.emotion.size(), 4u);
  EXPECT_EQ(ShownFace(faces), 1) << "waiting face";
  GameObject* eye = faces.emotion[1]->GetChild(1);
  ASSERT_TRUE(eye);
  auto* blink = eye->GetComponent<Animator>();
  ASSERT_TRUE(blink && blink->runtimeAnimatorController);
  const AnimatorParameter* trigger = blink->runtimeAnimatorController->FindParameter("blink");
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->type, AnimatorParameter::Type::Trigger);
}

TEST_P(TemplateTest, EveryStateTheGameAsksForMovesThePart) {
  Boot(Options(), {}, 1);
  RunToGame();
  // Opened after the boot, so the error check at the end covers only what is logged while the
  // motions play.
  LogCapture log;
  for (const Motion& m : kMotions) {
    SCOPED_TRACE(std::string(m.state));
    // A fresh copy for each row keeps the state and pose of the previous motion out of this one.
    GameObject* c = Spawn();
    ASSERT_TRUE(c);
    Animator& animator = AnimatorOf(*c);
    // Both integers are set before the step, so the graph sees the pair together when it chooses
    // the state.
    animator.SetInteger("IdleNum", m.idleNum);
    animator.SetInteger("stateNum", m.stateNum);
    session().Step();
    ASSERT_EQ(animator.currentStateName(), m.state);
    GameObject* part = c->Find(m.part);
    ASSERT_TRUE(part);
    // The reference pose is taken after the state was entered, so a jump on entry does not pass
    // for movement.
    const Vec3 position = part->localPosition();
    const Quat rotation = part->localRotation();
    float most = 0;
    for (int frame = 0; frame < 36; ++frame) {
      session().Step();
      // Keeps the largest deviation, since a looping motion may be back near its start on the last
      // frame.
      most = std::max(most, Moved(*part, position, rotation));
    }
    EXPECT_GT(most, 1.0f) << m.part << " stays still";
    EXPECT_EQ(animator.currentStateName(), m.state);
    Destroy(c);
  }
  for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_P(TemplateTest, HoldsTheSandwichWhereTheServingBoardArrives) {
  Boot(Options(), {}, 1);
  RunToGame();
  GameObject* c = Spawn();
  ASSERT_TRUE(c);
  AnimatorOf(*c).SetInteger("stateNum", 4);
  session().RunFor(1.0f);
  // The sandwich's pose in a customer's hands is the director's station 8.
  const Vec3 board = director().camAngle->GetChild(8)->localPosition();
  for (const char* side : {"Rig/ArmL/Hand", "Rig/ArmR/Hand"}) {
    GameObject* hand = c->Find(side);
    ASSERT_TRUE(hand) << side;
    // The customer stands at x = 20 while the station is a local position, so the hand is first
    // brought into the customer's own space.
    const Vec3 at = c->InverseTransformPoint(hand->position());
    // The two hands lie on opposite sides, hence the absolute value; 0.24 to 0.36 passes.
    EXPECT_NEAR(std::abs(at.x), 0.3f, 0.06f) << side << ": at the board's rim";
    EXPECT_NEAR(at.y, board.y, 0.08f) << side;
    EXPECT_NEAR(at.z, board.z, 0.12f) << side;
  }
}

// The end of Range is exclusive, so the indices run from 0 to kCustomerCount - 1.
INSTANTIATE_TEST_SUITE_P(Customers, TemplateTest, ::testing::Range(0, content::kCustomerCount));

}  // namespace
}  // namespace bistrova::testing_support
