// Collecting a settlement: the payment and the day counters in the save file, the coins that
// fly to the counter, the panel sliding away, the day panel and the reload of "Game".
#include <cmath>
#include <optional>

#include "platform/animator.h"
#include "settle_support.h"

namespace bistrova::settle_testing {
namespace {

GameObject& Slot(GameObject& back, int i) { return *back.GetChild(i); }
bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}
bool Done(GameObject& slot) {
  return Near(slot.GetComponent<Image>()->color, kDayDone) &&
         Distance(slot.GetChild(0)->localScale(), Vec3::One()) < 1e-4f;
}
bool Untouched(GameObject& slot) {
  return !Near(slot.GetComponent<Image>()->color, kDayDone) && slot.GetChild(0)->localScale() == Vec3::Zero();
}
float GlowAlpha(GameObject& slot) { return slot.GetChild(1)->GetComponent<Image>()->color.a; }

TEST_F(SettleTest, CollectingPaysSavesAndRunsTheWholeTimelineToTheNextOrder) {
  Start(Returning(1000, 1, 3));
  LogCapture log;
  Serve({3, 2, 3});
  const int shown = hud().settleNum;
  GameObject& area = *hud().emojiUi;
  std::vector<Vec3> emojiAt;
  for (int i = 5; i < 10; ++i) emojiAt.push_back(area.GetChild(i)->position());
  GameObject& settle = Ui("Settle");
  GameObject& back = Ui("SettleDayPanel/back");
  const Vec3 counter = Ui("Coin").position();
  const int loads = engine().scenes().loadsCompleted();

  Collect();
  const double t0 = FirstPlay("pointClip", now() - 0.1);
  ASSERT_GT(t0, 0) << "the collect button sounds";
  EXPECT_EQ(record().coinNum, 1000 + shown);
  EXPECT_EQ(TextAt("Coin/coinNum"), std::to_string(1000 + shown));
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->coinNum, 1000 + shown);
  EXPECT_EQ(saved->orderCount, 2);
  EXPECT_EQ(saved->levelNum, 3);
  EXPECT_TRUE(saved->isLine);
  EXPECT_EQ(GameManager::gmInstence->customerAnima.at(0)->GetInteger("stateNum"), 5) << "the customer leaves";

  // Five coins appear over the emoji, one per 0.1 s, and fly to the counter one per 0.1 s
  // from 0.6 s, while the emoji shrink away.
  RunTo(t0 + 0.55);
  std::vector<GameObject*> coins;
  for (int i = 0; i < hud().gameObject()->childCount(); ++i)
    if (hud().gameObject()->GetChild(i)->name == "Coin(Clone)") coins.push_back(hud().gameObject()->GetChild(i));
  ASSERT_EQ(coins.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_LT(Distance(coins[k]->position(), {emojiAt[k].x, emojiAt[k].y, 0}), 1e-3f) << "coin " << k;
    EXPECT_TRUE(coins[k]->activeSelf());
  }
  // The panel has slid away by 0.5 s and the day panel slides in.
  EXPECT_FLOAT_EQ(settle.FindChild("settleImage")->localPosition().y, 1160);
  EXPECT_FLOAT_EQ(settle.FindChild("noThanks")->localPosition().y, -1276);
  EXPECT_FLOAT_EQ(settle.FindChild("RewardBtn")->position().y, -127);
  EXPECT_TRUE(Ui("SettleDayPanel").activeSelf());
  EXPECT_GT(back.localPosition().x, 100);

  RunTo(t0 + 1.05);
  EXPECT_FLOAT_EQ(back.localPosition().x, 0);
  EXPECT_EQ(TextAt("SettleDayPanel/back/Day/DayText"), "3");
  EXPECT_TRUE(Done(Slot(back, 0)));
  EXPECT_FALSE(Done(Slot(back, 1)));
  RunTo(t0 + 1.15);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(area.GetChild(5 + static_cast<int>(k))->localScale(), Vec3::Zero()) << "emoji " << k;
    EXPECT_FALSE(coins[k]->activeSelf()) << "coin " << k;
    EXPECT_LT(Distance(coins[k]->position(), counter), 0.1f * Distance(emojiAt[k], counter)) << "coin " << k;
  }

  RunTo(t0 + 2.52);
  EXPECT_TRUE(Done(Slot(back, 1)));
  EXPECT_TRUE(Untouched(Slot(back, 2)));
  EXPECT_TRUE(Untouched(Slot(back, 3)));
  EXPECT_EQ(log.Count("重载"), 1);
  RunTo(t0 + 2.8);
  EXPECT_GT(GlowAlpha(Slot(back, 2)), 0.3f) << "the next order's slot blinks";
  EXPECT_EQ(GlowAlpha(Slot(back, 3)), 0.0f);
  const double ting = FirstPlay("shopGetClip", t0);
  ASSERT_GT(ting, 0);
  EXPECT_NEAR(ting, t0 + 2.5, 0.05);
  EXPECT_NEAR(FirstPlay("shopGetClip", ting + 0.01), ting + 0.2, 0.03);
  EXPECT_EQ(engine().scenes().loadsCompleted(), loads);

  ASSERT_TRUE(session().RunUntil([&] { return engine().scenes().loadsCompleted() > loads; }, 3));
  EXPECT_NEAR(now(), ting + 1.5, 0.05) << "\"Game\" comes back 1.5 s after the slot is filled";
  EXPECT_EQ(engine().scenes().activeScene()->name(), "Game");
  EXPECT_EQ(engine().callbackErrors(), 0);
}

struct DayRow {
  int orderCount;
  int levelNum;
};
// From a new game: orders 1 to 9.
constexpr DayRow kDays[] = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 4}, {1, 5}};

TEST_F(SettleTest, NineOrdersAdvanceTheDayCountersAndTheDayPanelShowsThem) {
  Start(Returning(0, 0, 1));
  int order = 0;
  for (const DayRow& day : kDays) {
    SCOPED_TRACE("order " + std::to_string(++order));
    Serve({2, 2, 2});
    Collect();
    const double t0 = now();
    std::optional<GameData> saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->orderCount, day.orderCount);
    EXPECT_EQ(saved->levelNum, day.levelNum);

    RunTo(t0 + 2.9);
    GameObject& back = Ui("SettleDayPanel/back");
    EXPECT_EQ(TextAt("SettleDayPanel/back/Day/DayText"), std::to_string(day.levelNum));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Done(Slot(back, i)), i < day.orderCount) << "slot " << i;
      EXPECT_EQ(GlowAlpha(Slot(back, i)) > 0, i == day.orderCount) << "glow " << i;
    }
    AwaitHud();
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// The collect button can be pressed again while it slides away, and an advert asked for
// earlier can still pay: neither pays the order a second time.
TEST_F(SettleTest, AnOrderIsPaidOnceWhateverArrivesAfterTheCollect) {
  Start(Returning(1000, 2, 2));
  LogCapture log;
  Serve({3, 3, 3});
  const int shown = hud().settleNum;
  Collect();
  TapOn(Ui("Settle/noThanks"));
  TapOn(Ui("Settle/RewardBtn"));
  EXPECT_EQ(log.Count("HUD: this order is already settled"), 2) << "both buttons were pressed again";
  hud().GetReward("Settle");

  EXPECT_EQ(record().coinNum, 1000 + shown);
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->coinNum, 1000 + shown);
  EXPECT_EQ(saved->orderCount, 3);
  EXPECT_EQ(saved->levelNum, 2);

  // After the reload a late reward finds no settlement open.
  AwaitHud();
  hud().GetReward("Settle");
  saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->coinNum, 1000 + shown);
  EXPECT_EQ(saved->orderCount, 3);
  EXPECT_EQ(saved->levelNum, 2);
  EXPECT_FALSE(Ui("SettleDayPanel").activeSelf());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// A count past the four slots (only a damaged save holds one) still ends in the next order.
TEST_F(SettleTest, ADayCountPastTheSlotsIsRefusedAtLoadAndTheDayGoesOn) {
  LogCapture log;
  Start(Returning(1000, 6, 2));
  EXPECT_TRUE(log.ContainsError("\"orderCount\""));
  Serve({2, 2, 2});
  Collect();
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->orderCount, 1);
  EXPECT_EQ(saved->levelNum, 2);
  AwaitHud();
  EXPECT_EQ(log.Count("重载"), 1);
  EXPECT_FALSE(log.ContainsError("outside the four slots"));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::settle_testing
