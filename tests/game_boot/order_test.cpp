// Drawing the order: the request card, the dishes on the plate and the saved order.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/boot_support.h"
#include "platform/ui/graphic.h"

namespace bistrova::testing_support {
namespace {

struct Order {
  int plateNum = 0;
  std::vector<int> foods;
};

// Checks everything a player sees of the drawn order and returns it.
Order CheckDrawnOrder(BootTest& t, GameManager& gm) {
  Order order{gm.gameData->plateNum, gm.gameData->foodCountNum};
  const int n = order.plateNum;
  // EXPECT throughout: gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one.
  EXPECT_GE(n, 2);
  EXPECT_LE(n, 5);
  EXPECT_EQ(static_cast<int>(order.foods.size()), n);

  GameObject* layouts = gm.allModel->Find("PlatePos");
  // The layouts start at two dishes: n = 2 takes child 0 and n = 5 takes child 3.
  EXPECT_EQ(gm.platePosition.get(), layouts->GetChild(n - 2)) << "layout of " << n << " dishes";
  EXPECT_EQ(gm.plate->childCount(), n);
  for (int i = 0; i < gm.plate->childCount(); ++i) {
    GameObject* dish = gm.plate->GetChild(i);
    EXPECT_EQ(dish->name, "dish(Clone)");
    Vec3 at = dish->localPosition(), spot = gm.platePosition->GetChild(i)->localPosition();
    EXPECT_NEAR(Distance(at, spot), 0.0f, 1e-6f) << "dish " << i;
  }
  EXPECT_EQ(gm.plateChildNum, 4) << "a dish holding an ingredient has four children";

  GameObject* grid = gm.menu->Find("MenuPanel/Request/Grid");
  for (int i = 0; i < grid->childCount(); ++i) {
    GameObject* slot = grid->GetChild(i);
    EXPECT_EQ(slot->activeSelf(), i < n) << "slot " << i;
    if (i >= n) continue;
    auto* icon = slot->GetChild(0)->GetComponent<Image>();
    EXPECT_TRUE(icon && icon->sprite) << "slot " << i;
    // A failed EXPECT does not stop the function, so this keeps the next line from dereferencing
    // null.
    if (!icon || !icon->sprite) continue;
    EXPECT_EQ(icon->sprite->name, "Foodicon/" + std::string(kFoodsTypeNames.at(order.foods[i])));
  }

  std::optional<GameData> saved = t.ReadSave();
  EXPECT_TRUE(saved);
  if (saved) {
    EXPECT_EQ(saved->plateNum, n);
    EXPECT_EQ(saved->foodCountNum, order.foods);
  }
  return order;
}

TEST_F(BootTest, TheFirstOrderIsAppleAndAvocadoOnTwoDishes) {
  Boot(Options(), RegisterIconStandIns);
  RunToGame();
  ASSERT_TRUE(director().isFirstDay);
  Order order = CheckDrawnOrder(*this, director());
  EXPECT_EQ(order.plateNum, 2);
  EXPECT_EQ(order.foods, (std::vector<int>{0, 1}));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(BootTest, LaterOrdersDrawTwoToFiveDifferentIngredientsFromAllTwentySeven) {
  GameData played = GameData::Packaged();
  played.orderCount = 2;
  std::set<int> sizes, drawn;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Written anew for each seed, since the session before has saved its own order in the same
    // folder.
    WriteSave(played);
    SessionOptions o = Options();
    o.seed = seed;
    Boot(
        o,
        [](Engine& e) {
          RegisterIconStandIns(e);
          // Has to be set in prepare, before the scene loads; together with the two past orders it
          // gives a session that is not the first day.
          e.prefs().SetInt("newIn", 1);
        },
        1);
    RunToGame();
    ASSERT_FALSE(director().isFirstDay);
    Order order = CheckDrawnOrder(*this, director());
    // A set drops duplicates: foods 3, 3, 7 would leave two entries against three.
    std::set<int> distinct(order.foods.begin(), order.foods.end());
    EXPECT_EQ(distinct.size(), order.foods.size()) << "an order never repeats an ingredient";
    for (int f : order.foods) {
      EXPECT_GE(f, 0);
      EXPECT_LT(f, kFoodsTypeCount);
    }
    sizes.insert(order.plateNum);
    drawn.insert(order.foods.begin(), order.foods.end());
  }
  // Every size has to turn up at least once over the 40 seeds, and none outside two to five.
  EXPECT_EQ(sizes, (std::set<int>{2, 3, 4, 5}));
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](int f) { return kFoodsTypeNames[f].starts_with("sauce"); }));
  // Leaves room for three of the 27 to stay undrawn; a change in how the draw uses its random
  // numbers can shift this count.
  EXPECT_GE(drawn.size(), 24u);
}

}  // namespace
}  // namespace bistrova::testing_support
