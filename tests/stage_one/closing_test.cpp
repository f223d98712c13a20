// The end of stage one: by itself a second after the last dish is filled, or by the Next
// button; its score; the placed ingredients made draggable for stage two.
#include "stage_one_support.h"

namespace bistrova::testing_support {
namespace {

class Closing : public StageOneTest {
 public:
  // Fills every dish, the first `right` of them with what they ask for; the game time at
  // which the last one was taken.
  double FillAll(int right) {
    for (int i = 0; i < Dishes(); ++i) EXPECT_TRUE(Place(i < right ? Asked(i) : NotAsked(), i)) << "dish " << i;
    return engine().time();
  }
  int steps() { return hud().steps; }
  bool NextShown() { return NextButton().localScale().x > 0.99f; }
  bool NextHidden() { return NextButton().localScale().x < 0.01f; }
  // The close as the player sees it: the list gone, labels hidden, the plate on its way.
  void ExpectClosed() {
    EXPECT_EQ(steps(), 1);
    EXPECT_FALSE(Canvas().activeSelf());
    for (int i = 0; i < Dishes(); ++i) {
      EXPECT_FALSE(Label(i).activeSelf()) << "dish " << i;
      EXPECT_EQ(HasDragFood(Placed(i)), Dish(i).childCount() == 4) << "dish " << i;
    }
  }
};

TEST_F(Closing, EveryDishFilledClosesTheStageExactlyOneSecondLaterOnce) {
  PlayOrderOf(3);
  EXPECT_FALSE(hud().progress->GetChild(1)->activeSelf());
  const double filled = FillAll(3);
  EXPECT_TRUE(hud().progress->GetChild(1)->activeSelf()) << "stage one marked done";
  // Every frame before the second is up.
  while (engine().time() + kFrame < filled + 1.0 - 1e-6) session().Step();
  EXPECT_EQ(steps(), 0);
  EXPECT_TRUE(NextHidden());
  ForgetSave();
  session().Step();
  EXPECT_GE(engine().time(), filled + 1.0 - 1e-6);
  ExpectClosed();
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved) << "saved at the close";
  EXPECT_EQ(saved->eachPart.at(0), 3);
  RunFor(3.0f);
  EXPECT_EQ(steps(), 1) << "closed once";
  EXPECT_EQ(record().eachPart.at(0), 3);
}

TEST_F(Closing, NextTappedWhileItShrinksLeavesTheCloseToTheAutomaticOne) {
  PlayOrderOf(2);
  ASSERT_TRUE(Place(Asked(0), 0));
  RunFor(0.6f);
  ASSERT_TRUE(NextShown());
  ASSERT_TRUE(Place(NotAsked(), 1));
  // The button is on its way out and takes no more taps.
  Press(NextButton());
  EXPECT_EQ(steps(), 0);
  RunFor(2.0f);
  EXPECT_EQ(steps(), 1) << "closed once, by the automatic close";
  ExpectClosed();
}

// A wrong piece taken off within the second before the automatic close: the stage stays
// open with the dish empty, Next comes back, and the full plate closes it a second later.
TEST_F(Closing, TakingAPieceOffBeforeTheAutomaticCloseKeepsTheStageOpen) {
  PlayOrderOf(2);
  ASSERT_TRUE(Place(Asked(0), 0));
  ASSERT_TRUE(Place(NotAsked(), 1));
  GameObject& marker = *hud().progress->GetChild(0);
  EXPECT_TRUE(marker.GetChild(0)->activeSelf()) << "marked as scored 2";
  RunFor(0.5f);
  Tap(engine(), ScreenOf(*Label(1).FindChild("Wrong")));
  RunFor(2.0f);
  EXPECT_EQ(steps(), 0);
  EXPECT_TRUE(Canvas().activeSelf());
  EXPECT_EQ(Dish(1).childCount(), 3);
  EXPECT_TRUE(Label(1).activeSelf());
  EXPECT_TRUE(NextShown());
  EXPECT_TRUE(marker.activeSelf());
  for (int i = 0; i < marker.childCount(); ++i) EXPECT_FALSE(marker.GetChild(i)->activeSelf()) << "running again";
  EXPECT_FALSE(hud().progress->GetChild(1)->activeSelf());

  ASSERT_TRUE(Place(Asked(1), 1));
  const double filled = engine().time();
  RunUntilTime(filled + 1.0 + kFrame);
  ExpectClosed();
  EXPECT_EQ(record().eachPart.at(0), 3);
  RunFor(3.0f);
  EXPECT_EQ(steps(), 1);
}

TEST_F(Closing, NextShowsAfterTheFirstPlacementAndClosesWithEmptyDishes) {
  PlayOrderOf(3);
  EXPECT_TRUE(NextHidden());
  ASSERT_TRUE(Place(Asked(0), 0));
  RunFor(0.6f);
  ASSERT_TRUE(NextShown());
  ForgetSave();
  Press(NextButton());
  ExpectClosed();
  EXPECT_TRUE(HasDragFood(Placed(0)));
  for (int i : {1, 2}) {
    EXPECT_EQ(Dish(i).childCount(), 3);
    EXPECT_FALSE(Dish(i).GetComponentInChildren<DragFood>(true)) << "dish " << i;
  }
  EXPECT_EQ(record().eachPart.at(0), 1);
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->eachPart.at(0), 1);
}

TEST_F(Closing, TheScoreCountsTheDishesWithTheirOwnIngredient) {
  struct Case {
    int dishes, right;
    bool fillAll;
    int score;
  };
  const Case cases[] = {
      {2, 2, true, 3}, {2, 1, true, 2},  {2, 0, true, 0}, {3, 1, false, 1}, {3, 2, true, 2},
      {4, 1, true, 1}, {4, 2, false, 2}, {5, 2, true, 1}, {5, 3, true, 2},  {5, 4, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dishes) + " dishes, " + std::to_string(c.right) + " right");
    PlayOrderOf(c.dishes);
    const long wins = Plays(sounds().winClip);
    if (c.fillAll) {
      FillAll(c.right);
      RunFor(1.1f);
    } else {
      for (int i = 0; i < c.right; ++i) ASSERT_TRUE(Place(Asked(i), i));
      RunFor(0.6f);
      Press(NextButton());
    }
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(record().eachPart.at(0), c.score);
    EXPECT_EQ(gm().numCount, c.right);
    EXPECT_EQ(Plays(sounds().winClip), wins + (c.score == 3 ? 1 : 0));
  }
}

TEST_F(Closing, APlacedIngredientCanBeDraggedAcrossThePlateAndSlidesBackToItsDish) {
  PlayOrderOf(2);
  FillAll(2);
  RunFor(3.0f);  // closed, the plate handed over and the camera at the board
  GameObject& food = *Placed(0);
  const Vec3 home = food.localPosition();
  LogCapture log;
  const Vec2 from = ScreenOf(food), to = from + Vec2{-60, 90};
  ScriptedPointer finger(engine());
  finger.Press(from);
  for (int i = 1; i <= 6; ++i) finger.MoveTo(from + (to - from) * (static_cast<float>(i) / 6.0f));
  EXPECT_LT((ScreenOf(food) - to).Length(), 25.0f) << "follows the finger";
  EXPECT_NEAR(food.localPosition().y, 0.01f, 1e-5f) << "just above its dish";
  finger.Release();
  EXPECT_TRUE(log.Contains("进入拖拽"));
  EXPECT_TRUE(log.Contains("松手"));
  RunFor(0.5f);
  EXPECT_LT(Distance(food.localPosition(), home), 1e-5f);
  EXPECT_EQ(food.parent(), &Dish(0));
}

}  // namespace
}  // namespace bistrova::testing_support
