// A piece taken off stays a child of its dish while it shrinks: the check for a full plate
// must not count it, or filling another dish in that time closes the stage with one empty.
#include "stage_one_support.h"

namespace bistrova::testing_support {
namespace {

TEST_F(StageOneTest, FillingAnotherDishWhileAPieceShrinksAwayDoesNotCloseTheStage) {
  PlayOrderOf(3);
  ASSERT_TRUE(Place(Asked(0), 0));
  ASSERT_TRUE(Place(NotAsked(), 1));
  // The cross, then a quick drag onto the last empty dish.
  Tap(engine(), ScreenOf(*Label(1).FindChild("Wrong")));
  const double tapped = engine().time();
  ASSERT_NE(DragOutTo(Asked(2), DishPoint(2), 6), nullptr);
  LetGo();
  ASSERT_TRUE(session().RunUntil([&] { return Dish(2).childCount() > 3; }, 1.0f));
  ASSERT_LT(engine().time() - tapped, 0.3) << "filled while the piece was still on its dish";
  RunFor(2.0f);
  EXPECT_EQ(hud().steps, 0) << "the stage stays open with a dish empty";
  EXPECT_EQ(Dish(1).childCount(), 3);
  EXPECT_TRUE(Label(1).activeSelf());
  // Filling it closes the stage a second later, as ever.
  ASSERT_TRUE(Place(Asked(1), 1));
  RunFor(1.1f);
  EXPECT_EQ(hud().steps, 1);
  EXPECT_EQ(record().eachPart.at(0), 3);
}

}  // namespace
}  // namespace bistrova::testing_support
