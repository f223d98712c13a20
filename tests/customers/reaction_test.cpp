// Serving: the front customer shows the face of the order's grade, plays his reaction and
// then takes the sandwich; the others keep waiting.
#include <ostream>
#include <string>
#include <vector>

#include "order/part_two_chop_on_trigger.h"
#include "queue_support.h"

namespace bistrova::testing_support {
namespace {

// Drives the front customer through being served once per grade, then checks what he shows and who
// holds the sandwich. A row's stage scores go into the director's game data, the camera moves to
// serving, and the test samples the animator after each frame to get the sequence of states rather
// than just the last one. The grade is the link between the parts: it is expected as the count, as
// the stateNum that picks the reaction, and as the index of the face. A separate case calls the
// face controller directly with a grade that has no face.
struct Reaction {
  const char* name;
  std::vector<int> scores;  // the three stages
  int grade;
  const char* state;
};
void PrintTo(const Reaction& c, std::ostream* os) { *os << c.name; }

class ReactionTest : public QueueTest, public ::testing::WithParamInterface<Reaction> {};

// Adds a value only when it differs from the last one kept, so samples 88, 88, 2, 2, 4 become {88,
// 2, 4}. A value that comes back later is listed again, which lets the test catch a reaction
// played twice.
template <class T>
void KeepChanges(std::vector<T>& seen, const T& now) {
  if (seen.empty() || seen.back() != now) seen.push_back(now);
}

TEST_P(ReactionTest, ShowsTheGradeFacePlaysItsReactionThenTakesTheSandwich) {
  const Reaction& c = GetParam();
  Boot(Options(), {}, 1);
  RunToGame();
  // Stage two showed the board (which wakes its controller) and the stages were scored.
  director().allModel->Find("ChopPart")->SetActive(true);
  session().Step();
  // Stops the test here if the controller never woke, because its cutModel is read through this
  // field after the serving.
  ASSERT_TRUE(PartTwoChopOnTrigger::instence);
  // The scores must be in place before the camera move, since the grade checked below comes out of
  // the serving.
  director().gameData->eachPart = c.scores;
  GameObject& served = front();

  LogCapture log;
  director().CameraMove(6);  // serving, as the end of stage three asks for it
  std::vector<int> stateNums;
  std::vector<std::string> states;
  for (int frame = 0; frame < 7 * 60; ++frame) {
    session().Step();
    KeepChanges(stateNums, AnimatorOf(served).GetInteger("stateNum"));
    KeepChanges(states, AnimatorOf(served).currentStateName());
  }
  EXPECT_EQ(director().gameData->count, c.grade);
  EXPECT_EQ(stateNums, (std::vector<int>{88, c.grade, 4}));
  EXPECT_EQ(states, (std::vector<std::string>{"idle", c.state, "hold"}));
  // In the "Meh" row the expected face is 1, the same as while waiting, so there only the state
  // checks prove that he reacted.
  EXPECT_EQ(ShownFace(FacesOf(served)), c.grade);
  EXPECT_EQ(log.Count("动画结束"), 1) << "the reaction ends once, and so does the hand-over";
  EXPECT_EQ(PartTwoChopOnTrigger::instence->cutModel->parent(), &served) << "the sandwich is in his hands";
  GameObject* settlement = director().menu->Find("Settle");
  ASSERT_TRUE(settlement);
  EXPECT_TRUE(settlement->activeSelf()) << "the settlement opens";

  // Starts at 1 because place 0 is the customer being served.
  for (int i = 1; i < queue().childCount(); ++i) {
    SCOPED_TRACE("place " + std::to_string(i));
    GameObject& waiting = *queue().GetChild(i);
    EXPECT_EQ(AnimatorOf(waiting).GetInteger("stateNum"), 88);
    EXPECT_EQ(AnimatorOf(waiting).currentStateName(), "idle" + std::to_string(i));
    EXPECT_EQ(ShownFace(FacesOf(waiting)), 1);
  }
  EXPECT_FALSE(log.ContainsError("StateControll"));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// One zero stage costs a grade: {2, 2, 0} expects 1 where {2, 2, 2} expects 2.
INSTANTIATE_TEST_SUITE_P(Grades, ReactionTest,
                         ::testing::Values(Reaction{"Cross", {0, 0, 0}, 0, "angry"},
                                           Reaction{"Meh", {2, 2, 0}, 1, "shrug"},
                                           Reaction{"Good", {2, 2, 2}, 2, "nod"},
                                           Reaction{"Delighted", {3, 3, 3}, 3, "joy"}),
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
