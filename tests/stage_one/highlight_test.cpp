// The dish under a carried ingredient lights up, and only while the finger is over it.
#include "platform/render.h"
#include "stage_one_support.h"

namespace bistrova::testing_support {
namespace {

using StageOne = StageOneTest;

bool Lit(GameObject& dish) { return dish.GetComponent<MeshRenderer>()->emission > 0; }

TEST_F(StageOne, TheDishUnderACarriedIngredientLightsUp) {
  PlayOrderOf(3);
  DragOutTo(Asked(1), DishPoint(1));
  session().Step();
  EXPECT_TRUE(Lit(Dish(1)));
  EXPECT_FALSE(Lit(Dish(0)));
  EXPECT_FALSE(Lit(Dish(2)));
  LetGo();
  ASSERT_TRUE(session().RunUntil([&] { return Placed(1) != nullptr; }, 1.0f));
  session().Step();
  EXPECT_FALSE(Lit(Dish(1))) << "a dish that has taken its ingredient goes dark";

  // Carried over a full dish, nothing lights; over empty floor, nothing either.
  DragOutTo(Asked(0), DishPoint(1));
  session().Step();
  EXPECT_FALSE(Lit(Dish(1)));
  LetGo();
  RunFor(1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Lit(Dish(i))) << "dish " << i;
}

}  // namespace
}  // namespace bistrova::testing_support
