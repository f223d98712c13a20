// Each stage of an order closes once, and only once the player has seen it: quick second
// taps on Next, a plate emptied before the board, and the stage markers as they light up.
#include <string>
#include <vector>

#include "platform/log.h"
#include "stage_two_three/stage_support.h"

namespace bistrova::testing_support {
namespace {

class OncePerStage : public StageTest {
 public:
  CanvasOnClick& hud() { return *CanvasOnClick::instence; }
  int steps() { return hud().steps; }
  bool NextOut() { return Ui("StepPanel/Next").localScale().x > 0.99f; }
  // A second tap on Next `gap` seconds after the first.
  void DoubleNext(float gap) {
    TapNext();  // runs two frames
    session().RunFor(std::max(0.0f, gap - 2 * kFrame));
    TapNext();
  }
  // Some finished stage shows the cross of a stage scored 0.
  bool CrossShown() {
    GameObject& markers = Ui("StepPanel/Progress");
    for (int k = 0; k < markers.childCount(); ++k) {
      GameObject* result = markers.GetChild(k)->FindChild("Result");
      if (result->activeInHierarchy() && result->FindChild("Miss")->activeSelf()) return true;
    }
    return false;
  }
  bool KnifeOpen() { return Ui("CutPanel").activeSelf() && !cut().isOver(); }
  std::vector<FoodsType> AskedFoods() {
    std::vector<FoodsType> foods;
    for (int f : director().gameData->foodCountNum) foods.push_back(static_cast<FoodsType>(f));
    return foods;
  }
};

constexpr float kGaps[] = {0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};

TEST_F(OncePerStage, ADoubleNextInStageOneClosesOnlyStageOne) {
  for (float gap : kGaps) {
    SCOPED_TRACE("gap " + std::to_string(gap));
    BeginOrder(2);
    StartCooking();
    Place(0, FoodsType::tomato);
    session().RunFor(0.6f);
    ASSERT_TRUE(NextOut());
    DoubleNext(gap);
    EXPECT_EQ(steps(), 1);
    // The board arrives and stage two waits for the player.
    ASSERT_TRUE(session().RunUntil([this] { return PartTwoChopOnTrigger::instence && chop().started(); }, 3));
    session().RunFor(1.0f);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(board().childCount(), 1) << "nothing folded, no top slice";
    EXPECT_FALSE(Ui("CutPanel").activeSelf());
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

TEST_F(OncePerStage, ADoubleNextInStageTwoLeavesStageThreeToThePlayer) {
  for (float gap : kGaps) {
    SCOPED_TRACE("gap " + std::to_string(gap));
    OrderOnTheBoard({FoodsType::tomato, FoodsType::cheese});
    Fold(0);
    session().RunFor(0.6f);
    ASSERT_TRUE(NextOut());
    DoubleNext(gap);
    EXPECT_EQ(steps(), 2);
    ToStageThree();
    EXPECT_TRUE(KnifeOpen()) << "stage three shown and not closed";
    EXPECT_FALSE(chop().isCut());
    EXPECT_TRUE(NextOut());
    EXPECT_EQ(scores()[1], 1);
    EXPECT_EQ(scores()[2], 0);
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

TEST_F(OncePerStage, ADoubleNextInStageThreeServesOnceAndOpensNothingElse) {
  for (float gap : kGaps) {
    SCOPED_TRACE("gap " + std::to_string(gap));
    LogCapture log;
    OrderOnTheBoard({FoodsType::tomato, FoodsType::cheese});
    Fold(0);
    Fold(1);
    ToStageThree();
    Knife({0.4f});
    DoubleNext(gap);
    EXPECT_EQ(steps(), 0);
    session().RunFor(3.0f);
    EXPECT_EQ(steps(), 0) << "stage one is not closed again";
    EXPECT_EQ(log.Count("结算"), 1);
    EXPECT_EQ(scores()[2], 2);
    EXPECT_TRUE(CameraAt(10));
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

// Every piece taken off again in stage one: the board has nothing to fold, and Next closes
// stage two with no marks.
TEST_F(OncePerStage, StageTwoWithAnEmptyPlateScoresNothing) {
  BeginOrder(2);
  StartCooking();
  Place(0, FoodsType::tomato);
  GameObject& label = *dish(0).GetChild(0);
  GameObject* mark = label.FindChild(label.FindChild("Wrong")->activeSelf() ? "Wrong" : "Currect");
  // The removal button sits on the label; the mark shown is where the player taps.
  ScriptedPointer finger(engine());
  EventSystem::UpdateCanvases(engine());
  finger.Tap(ScreenOf(mark->position()));
  session().RunFor(0.6f);
  ASSERT_EQ(dish(0).childCount(), 3) << "taken off";
  TapNext();
  ASSERT_TRUE(session().RunUntil([this] { return PartTwoChopOnTrigger::instence && chop().started(); }, 3));
  session().RunFor(0.6f);
  ASSERT_TRUE(NextOut()) << "the only way on";
  TapNext();
  EXPECT_EQ(scores()[1], 0);
  EXPECT_EQ(ReadSave()->eachPart[1], 0);
  ToStageThree();
  EXPECT_TRUE(KnifeOpen());
}

// A perfect order, watched frame by frame: no marker ever shows the cross.
TEST_F(OncePerStage, APerfectStageNeverShowsTheCross) {
  BeginOrder(3);
  StartCooking();
  const std::vector<FoodsType> foods = AskedFoods();
  bool crossed = false;
  auto watch = [&] {
    crossed |= CrossShown();
    return false;
  };
  for (size_t i = 0; i < foods.size(); ++i) {
    Place(static_cast<int>(i), foods[i]);
    watch();
  }
  ASSERT_TRUE(session().RunUntil(
      [&] {
        watch();
        return PartTwoChopOnTrigger::instence && chop().started() && CameraAt(1);
      },
      5));
  EXPECT_EQ(scores()[0], 3);
  session().RunFor(0.5f);
  for (int i = 0; i < static_cast<int>(foods.size()); ++i) Fold(i, [&] { watch(); });
  ASSERT_TRUE(session().RunUntil(
      [&] {
        watch();
        return PartThreeSlider::instence && cut().started();
      },
      3));
  session().RunFor(0.8f);
  Knife({1.2f}, [&] { watch(); });
  session().RunUntil(watch, 2.0f);
  EXPECT_EQ(scores(), (std::vector<int>{3, 3, 3}));
  EXPECT_FALSE(crossed);
}

}  // namespace
}  // namespace bistrova::testing_support
