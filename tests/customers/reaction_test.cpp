// Serving: the front customer shows the face of the order's grade, plays his reaction and
// then takes the sandwich; the others keep waiting.
#include <ostream>
#include <string>
#include <vector>

#include "order/part_two_chop_on_trigger.h"
#include "queue_support.h"

namespace bistrova::testing_support {
namespace {

struct Reaction {
  const char* name;
  int grade;
  const char* state;
};
void PrintTo(const Reaction& c, std::ostream* os) { *os << c.name; }

class ReactionTest : public QueueTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(ReactionTest, ShowsTheGradeFacePlaysItsReactionThenTakesTheSandwich) {
  const Reaction& c = GetParam();
  Boot(Options(), {}, 1);
  RunToGame();
  // Stage two shows the board, which wakes its controller.
  director().allModel->Find("ChopPart")->SetActive(true);
  session().Step();
  ASSERT_TRUE(PartTwoChopOnTrigger::instence);
  GameObject& served = front();

  // What the serving finish does once the grade is known.
  LogCapture log;
  director().gameData->count = c.grade;
  director().customerAnima[0]->SetInteger("stateNum", c.grade);
  FacesOf(served).SettleFace();
  EXPECT_EQ(ShownFace(FacesOf(served)), c.grade);

  std::vector<std::string> states;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    session().Step();
    const std::string& now = AnimatorOf(served).currentStateName();
    if (states.empty() || states.back() != now) states.push_back(now);
  }
  EXPECT_EQ(states, (std::vector<std::string>{c.state, "hold"}));
  EXPECT_EQ(AnimatorOf(served).GetInteger("stateNum"), 4);
  EXPECT_EQ(log.Count("动画结束"), 1) << "the reaction ends once, and so does the hand-over";
  EXPECT_EQ(ShownFace(FacesOf(served)), c.grade);

  for (int i = 1; i < queue().childCount(); ++i) {
    SCOPED_TRACE("place " + std::to_string(i));
    GameObject& waiting = *queue().GetChild(i);
    EXPECT_EQ(AnimatorOf(waiting).currentStateName(), "idle" + std::to_string(i));
    EXPECT_EQ(ShownFace(FacesOf(waiting)), 1);
  }
  EXPECT_FALSE(log.ContainsError("StateControll"));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Grades, ReactionTest,
                         ::testing::Values(Reaction{"Cross", 0, "angry"}, Reaction{"Meh", 1, "shrug"},
                                           Reaction{"Good", 2, "nod"}, Reaction{"Delighted", 3, "joy"}),
                         CaseName{});

TEST_F(QueueTest, AGradeWithoutAFaceLeavesTheFaceAlone) {
  Boot(Options(), {}, 1);
  RunToGame();
  LogCapture log;
  director().gameData->count = 7;
  FacesOf(front()).SettleFace();
  EXPECT_EQ(ShownFace(FacesOf(front())), 1);
  EXPECT_TRUE(log.ContainsError("no face for grade 7"));
}

}  // namespace
}  // namespace bistrova::testing_support
