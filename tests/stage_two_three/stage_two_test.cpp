// Stage two in the real game scene: ingredients dragged from their dishes onto the
// chopping board fold into the stack; the top slice closes the stage.
#include <string>
#include <vector>

#include "app/runner/autoplay.h"
#include "order/drag_food.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "stage_two_three/stage_support.h"

namespace bistrova::testing_support {
namespace {

// The comparison goes by angle with a tolerance of 0.01, so rounding left over from the fold does
// not fail it.
bool IsZero(Quat q) { return Quat::Angle(q, Quat::Identity()) < 0.01f; }

// Two fillings cover both kinds of fold: the first leaves the stage open, the second is the last
// and closes it within its own stroke. Checks right after Fold run with no further frames in
// between; those after RunFor look at where things come to rest.
TEST_F(StageTest, FoldingTheLastIngredientLaysTheTopSliceAndOpensTheCutWhenItLands) {
  OrderOnTheBoard({FoodsType::tomato, FoodsType::cheese});
  EXPECT_FALSE(Ui("finger").activeSelf()) << "no pointer after the first order";
  GameObject& next = Ui("StepPanel/Next");
  EXPECT_EQ(next.localScale(), Vec3::Zero());

  // A dish has three children of its own, so its ingredient is child 3. The reference is taken
  // before the fold because the fold moves this same object onto the board.
  Ref<GameObject> tomato = dish(0).GetChild(3);
  Fold(0);
  // The bottom slice is child 0, so one fold makes two children. The second fold brings four:
  // slice, tomato, cheese and top slice.
  ASSERT_EQ(board().childCount(), 2);
  EXPECT_EQ(board().GetChild(1), tomato.get());
  EXPECT_FALSE(tomato->GetComponent<DragFood>());
  EXPECT_FALSE(tomato->GetComponent<Collider>());
  EXPECT_EQ(scores()[1], 1) << "one of two folded";
  EXPECT_FALSE(board().FindChild("Toast(Clone)"));
  session().RunFor(0.6f);
  EXPECT_EQ(next.localScale(), Vec3::One()) << "a fold shows Next";
  EXPECT_NEAR(Distance(tomato->localPosition(), chop().foodPosition), 0, 1e-5f);
  EXPECT_TRUE(IsZero(tomato->localRotation()));

  Fold(1);
  GameObject* toast = board().FindChild("Toast(Clone)");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(board().childCount(), 4);
  EXPECT_EQ(scores()[1], 3);
  EXPECT_EQ(CanvasOnClick::instence->steps, 2) << "the next Next closes stage three";
  EXPECT_FALSE(board().GetComponent<BoxCollider>());
  EXPECT_FALSE(board().GetComponent<Rigidbody>());
  // Reading the save back here shows that the score is written when the stage closes, not at the
  // end of the order.
  EXPECT_EQ(ReadSave()->eachPart[1], 3);

  // Stage three opens in the very frame the slice lands, one gap above the stack.
  const Vec3 landing = chop().foodPosition * 5.0f;
  GameObject& cutPanel = Ui("CutPanel");
  // Latches if the slice is seen at its landing point while the panel is still closed. Together
  // with the position check after the wait, this rules out the panel opening either late or early.
  bool landedEarly = false;
  ASSERT_TRUE(session().RunUntil(
      [&] {
        landedEarly |= !cutPanel.activeSelf() && Distance(toast->localPosition(), landing) < 1e-6f;
        return cutPanel.activeSelf();
      },
      1.5f));
  EXPECT_FALSE(landedEarly);
  EXPECT_NEAR(Distance(toast->localPosition(), landing), 0, 1e-6f);
  EXPECT_FALSE(director().plate->activeSelf());
  session().RunFor(0.85f);
  EXPECT_TRUE(CameraAt(2));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// The layer name serves twice: "sauce01" is expected as the path "FoodPrefabs/sauce01" and as the
// board object "sauce01(Clone)".
struct SauceCase {
  const char* name;
  FoodsType sauce;
  const char* layer;
};

class SauceFold : public StageTest, public ::testing::WithParamInterface<SauceCase> {};

// Unlike a solid ingredient, which is itself moved to the board, a sauce bottle is destroyed and a
// new layer object takes its place in the stack.
TEST_P(SauceFold, FoldsAsASpreadLayerAndItsDishIsEmptyAtOnce) {
  OrderOnTheBoard({FoodsType::egg, GetParam().sauce});
  Fold(0);
  Ref<GameObject> bottle = dish(1).GetChild(3);
  // The sauce is the last one: the top slice comes in the frame it folds, so its dish
  // already counted as empty then.
  int framesToSlice = -1, frame = 0;
  // The callback runs after the press, each of the 16 moves and the release, so a slice laid
  // during the stroke gives a count from 1 to 18; -1 means it did not come in time.
  Fold(1, [&] {
    ++frame;
    if (framesToSlice < 0 && board().FindChild("Toast(Clone)")) framesToSlice = frame;
  });
  ASSERT_GT(framesToSlice, 0);
  EXPECT_EQ(dish(1).childCount(), 3);
  EXPECT_FALSE(bottle) << "the bottle is gone";
  EXPECT_EQ(chop().sauceName, std::string("FoodPrefabs/") + GetParam().layer);
  // Child 0 is the bottom slice and child 1 the egg, so the sauce is child 2, below the top slice.
  GameObject* layer = board().GetChild(2);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name, std::string(GetParam().layer) + "(Clone)");
  EXPECT_EQ(chop().sauce.get(), layer);
  // The cut takes a layer's two children as its halves, so the spread layer must have both.
  EXPECT_EQ(layer->childCount(), 2);
  EXPECT_EQ(scores()[1], 3);
  session().RunFor(0.6f);
  EXPECT_NEAR(Distance(layer->localPosition(), chop().foodPosition * 2.0f), 0, 1e-5f);
  EXPECT_EQ(layer->localScale(), Vec3::One());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stage, SauceFold,
                         ::testing::Values(SauceCase{"Ketchup", FoodsType::sauce1, "sauce01"},
                                           SauceCase{"Mustard", FoodsType::sauce2, "sauce02"},
                                           SauceCase{"Mayonnaise", FoodsType::sauce3, "sauce03"},
                                           SauceCase{"Barbecue", FoodsType::sauce5, "sauce05"},
                                           SauceCase{"Wasabi", FoodsType::sauce6, "sauce06"}),
                         CaseName());

// Keep folded below dishes: folding the last one closes the stage by itself, and Next would then
// be meant for stage three.
struct NextCase {
  const char* name;
  int dishes;
  int folded;
  int score;
};

class NextInStageTwo : public StageTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextInStageTwo, ScoresByTheLayersFoldedAndLaysTheTopSlice) {
  const NextCase& c = GetParam();
  std::vector<FoodsType> foods = {FoodsType::tomato, FoodsType::cheese, FoodsType::bacon, FoodsType::onion,
                                  FoodsType::cucumber};
  // The list holds five foods, so a case may ask for at most five dishes; more would be padded
  // with value-initialised entries.
  foods.resize(static_cast<size_t>(c.dishes));
  OrderOnTheBoard(foods);
  for (int i = 0; i < c.folded; ++i) Fold(i);
  // Next is at zero scale until a fold shows it, so the tap waits for it to reach full size.
  session().RunFor(0.6f);
  TapNext();
  EXPECT_EQ(scores()[1], c.score);
  EXPECT_EQ(ReadSave()->eachPart[1], c.score);
  EXPECT_EQ(CanvasOnClick::instence->steps, 2);
  EXPECT_TRUE(board().FindChild("Toast(Clone)"));
  EXPECT_TRUE(Ui("StepPanel/Progress").GetChild(1)->activeSelf());
  ToStageThree();
  EXPECT_TRUE(CameraAt(2));
  // Dishes not folded keep their ingredients.
  for (int i = c.folded; i < c.dishes; ++i) EXPECT_EQ(dish(i).childCount(), 4) << "dish " << i;
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// Folded shares of 0.25, 0.5 and 0.6 score 1, while 0.75 and 0.8 score 2, which puts the step
// between three of five and three of four. Full marks need every layer, as the tests that fold
// them all show.
INSTANTIATE_TEST_SUITE_P(Stage, NextInStageTwo,
                         ::testing::Values(NextCase{"OneOfFour", 4, 1, 1}, NextCase{"TwoOfFour", 4, 2, 1},
                                           NextCase{"ThreeOfFour", 4, 3, 2}, NextCase{"ThreeOfFive", 5, 3, 1},
                                           NextCase{"FourOfFive", 5, 4, 2}),
                         CaseName());

TEST_F(StageTest, AskingForTheTopSliceTwiceLaysOne) {
  OrderOnTheBoard({FoodsType::tomato, FoodsType::cheese});
  Fold(0);
  session().RunFor(0.6f);
  TapNext();
  session().RunFor(0.3f);
  // Called directly because the tap has already moved the step on to stage three, so another tap
  // would not ask for the slice again.
  chop().IsNextPart();
  int slices = 0;
  for (int i = 0; i < board().childCount(); ++i) slices += board().GetChild(i)->name == "Toast(Clone)";
  EXPECT_EQ(slices, 1);
  // Bottom slice, tomato and one top slice; the cheese is still on its dish.
  EXPECT_EQ(board().childCount(), 3);
  ToStageThree();
  EXPECT_TRUE(CameraAt(2));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// A wrong ingredient taken off again and Next tapped: the plate reaches the board empty,
// and stage two must still offer the way on.
TEST_F(StageTest, AnEmptyPlateStillOffersNextOnTheBoard) {
  BeginOrder(2);
  StartCooking();
  const auto asked = static_cast<FoodsType>(director().gameData->foodCountNum[0]);
  // Apple is the wrong choice unless the first dish asks for it, in which case tomato is, so the
  // ingredient is wrong for whatever order the seed gives.
  Place(0, asked == FoodsType::apple ? FoodsType::tomato : FoodsType::apple);
  session().RunFor(1.2f);
  GameObject* removal = dish(0).GetChild(0)->FindChild("Wrong");
  ASSERT_TRUE(removal && removal->activeInHierarchy());
  {
    ScriptedPointer finger(engine());
    finger.Tap(ScreenPointOf(removal));
    engine().RunFrames(2, kFrame);
  }
  session().RunFor(0.5f);
  // Back to the dish's own three children. The second dish was not filled either, so nothing is
  // left to fold.
  ASSERT_EQ(dish(0).childCount(), 3);
  TapNext();
  ASSERT_TRUE(
      session().RunUntil([this] { return PartTwoChopOnTrigger::instence && chop().started() && CameraAt(1); }, 5));
  session().RunFor(0.8f);
  // Elsewhere it is a fold that shows Next, and none can happen here, so the button has to appear
  // without one.
  EXPECT_GT(Ui("StepPanel/Next").localScale().x, 0.99f);
  TapNext();
  ToStageThree();
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// A second Next straight after the one that closed stage two finds stage three not yet
// open: the knife panel comes as usual.
TEST_F(StageTest, ADoubleNextClosesStageTwoOnlyAndTheKnifeStillComes) {
  OrderOnTheBoard({FoodsType::tomato, FoodsType::cheese});
  Fold(0);
  session().RunFor(0.6f);
  TapNext();
  // This tap comes a few frames after the first, before the top slice has landed. Had it counted
  // for stage three, the sandwich would be cut and the knife's stage over before the player
  // touched it.
  TapNext();
  EXPECT_EQ(CanvasOnClick::instence->steps, 2);
  EXPECT_FALSE(chop().isCut());
  ToStageThree();
  EXPECT_TRUE(Ui("CutPanel").activeSelf());
  EXPECT_FALSE(cut().isOver());
  EXPECT_EQ(Ui("StepPanel/Next").localScale(), Vec3::One());
}

}  // namespace
}  // namespace bistrova::testing_support
