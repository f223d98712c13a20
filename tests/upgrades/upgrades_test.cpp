// Restaurant upgrades in the real game scene: the looks the stored levels restore, the
// price bubbles and purchases through taps on the build view, the totals and the save file.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "upgrades/offline_time.h"
#include "upgrades_support.h"
#include "platform/animator.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/tween.h"

namespace bistrova::build_testing {
namespace {

using Upgrades = GameScene;

// The fixture's helpers reach into the scene by name and child index, so this test guards what
// they assume. When it fails, failures in the other tests may only be consequences.
TEST_F(Upgrades, TheSceneHoldsTheLayoutTheControllerWorksOn) {
  Boot();
  ASSERT_EQ(manager().upBuild->childCount(), kBuildTypeCount);
  ASSERT_EQ(manager().buildUi->childCount(), kBuildTypeCount);
  for (int i = 0; i < kBuildTypeCount; ++i) {
    SCOPED_TRACE(std::string(kBuildTypeNames[static_cast<size_t>(i)]));
    GameObject* item = manager().upBuild->GetChild(i);
    GameObject* button = manager().buildUi->GetChild(i);
    EXPECT_EQ(item->name, kBuildTypeNames[static_cast<size_t>(i)]);
    EXPECT_GE(item->childCount(), 2);
    // Items and buttons are matched by position: child i of both lists has to be the build type
    // with value i.
    EXPECT_EQ(static_cast<int>(button->GetComponent<BuildType>()->buildType), i);
    // A button's first child is its bubble, which carries the Button that buys, and the bubble's
    // first child is the price text. Reordering these children breaks Bubble() and the price
    // checks.
    ASSERT_NE(button->GetChild(0)->GetComponent<Button>(), nullptr);
    EXPECT_NE(button->GetChild(0)->GetChild(0)->GetComponent<Text>(), nullptr);
    EXPECT_FALSE(button->GetChild(0)->activeSelf());
  }
  for (const char* guest : {"table0", "table1", "table2", "table3"}) EXPECT_NE(Guest(guest), nullptr) << guest;
  EXPECT_FALSE(BuildOpen()->activeSelf());
  // The buttons hang under BuildOpen, so switching that one object shows or hides them all.
  EXPECT_TRUE(manager().buildUi->IsChildOf(BuildOpen()));
  EXPECT_TRUE(engine().resources().HasPrefab("BuildEffect"));
  GameObject* finger = GameObject::FindByName("MenuUI")->Find("Coin/AdBtn/finger");
  ASSERT_NE(finger, nullptr);
  EXPECT_NE(finger->GetComponent<Animator>()->runtimeAnimatorController->FindParameter("AdClick"), nullptr);
  GameObject* movers = GameObject::FindByName("Movers");
  auto* control = movers->GetComponent<BuildMoveControll>();
  EXPECT_EQ(control->pos[0]->childCount(), 9);
  EXPECT_GE(control->pos[1]->childCount(), 3);
  EXPECT_FALSE(Camera::main()->gameObject()->GetComponent<CameraMove>()->enabled());
}

TEST_F(Upgrades, TheFirstRunOwnsTableZeroWithItsGuest) {
  // The capture starts before Boot because the total is logged while the scene starts.
  LogCapture log;
  Boot();
  EXPECT_EQ(prefs().GetInt("table0", 0), 1);
  EXPECT_EQ(record().buildAllLevelNum, 1);
  EXPECT_EQ(ShownLooks("table0"), 0b1);
  // Starts at 1 because table0 is item 0, the one item owned without a purchase.
  for (int i = 1; i < manager().upBuild->childCount(); ++i)
    EXPECT_EQ(ShownLooks(manager().upBuild->GetChild(i)->name), 0) << manager().upBuild->GetChild(i)->name;
  for (const char* guest : {"table0", "table1", "table2", "table3"})
    EXPECT_EQ(Guest(guest)->activeSelf(), std::string(guest) == "table0") << guest;
  EXPECT_EQ(PanelText("levelNum"), "1");
  // The panel shows two coins for each owned level, so a total of 1 gives 2.
  EXPECT_EQ(PanelText("levelCoin"), "2");
  EXPECT_EQ(log.Count("总等级1"), 1);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// The next level costs 1500 plus 500 for each level already owned: a stored 2 asks for 2500.
struct PriceCase {
  const char* name;
  int stored;  // -1: never bought
  const char* price;
};

class Prices : public GameScene, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(Prices, TheBubbleAsksForTheNextLevel) {
  const PriceCase& c = GetParam();
  Boot(
      [&](Engine& e) {
        // The level has to be stored before the scene is built, since it is read at start. With -1
        // the key stays absent, which is the case of an item never bought, not one stored as 0.
        if (c.stored >= 0) e.prefs().SetInt("clock", c.stored);
      },
      [&] {
        // Five looks make five levels: nothing else caps an item.
        for (int extra = 0; extra < 2; ++extra) GameObject::Create("Level", Item("clock"))->SetActive(false);
      });
  OpenBuildView();
  LogCapture log;
  OpenBubble("clock");
  EXPECT_TRUE(Bubble("clock")->activeSelf());
  EXPECT_EQ(Bubble("clock")->GetChild(0)->GetComponent<Text>()->text, c.price);
  EXPECT_NEAR(Bubble("clock")->localScale().x, 1.0f, 1e-4f);
  // The log line reports the current level, so a missing key counts as 0 there.
  EXPECT_EQ(log.Count("该物品的目前等级" + std::to_string(std::max(c.stored, 0))), 1);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Build, Prices,
                         ::testing::Values(PriceCase{"NeverBought", -1, "1500"}, PriceCase{"LevelOne", 1, "2000"},
                                           PriceCase{"LevelTwo", 2, "2500"}, PriceCase{"LevelThree", 3, "3000"}),
                         CaseName{});

struct CoinCase {
  const char* name;
  int coins;  // the bar's first level costs 1500
  bool canBuy;
};

class Affordability : public GameScene, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(Affordability, ExactCoinsBuyAndOneLessHintsAtTheCoinAdvert) {
  const CoinCase& c = GetParam();
  Boot();
  // The coins can be set only after Boot, as the record is reached through the running
  // GameManager. They must be set before the bubble opens, because opening it decides whether the
  // button can be pressed and whether the hint plays.
  record().coinNum = c.coins;
  OpenBuildView();
  GameObject* ad = GameObject::FindByName("MenuUI")->Find("Coin/AdBtn");
  GameObject* finger = ad->FindChild("finger");
  OpenBubble("bar");
  GameObject* bubble = Bubble("bar");
  EXPECT_EQ(bubble->GetComponent<Button>()->interactable(), c.canBuy);
  EXPECT_EQ(finger->activeSelf(), !c.canBuy);
  if (!c.canBuy) {
    EXPECT_TRUE(finger->GetComponent<Animator>()->IsInState("Tap"));
    // Swelling towards 1.2 every half second, four times.
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
      session().Step();
      largest = std::max(largest, ad->localScale().x);
    }
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    // The four swells last 2 s. The 0.6 s spent opening the bubble and this 1.5 s already exceed
    // that, so the finger must be gone and the button back at its normal size.
    session().RunFor(1.5f);
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_NEAR(ad->localScale().x, 1.0f, 1e-4f);
  } else {
    EXPECT_NEAR(ad->localScale().x, 1.0f, 1e-4f);
  }

  // The bubble is tapped in both cases. One coin short, its button is not interactable, so level,
  // coins and looks all have to stay as they were.
  TapOn(bubble);
  session().Step();
  EXPECT_EQ(prefs().GetInt("bar", 0), c.canBuy ? 1 : 0);
  EXPECT_EQ(record().coinNum, c.canBuy ? 0 : c.coins);
  EXPECT_EQ(ShownLooks("bar"), c.canBuy ? 0b1 : 0);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Build, Affordability,
                         ::testing::Values(CoinCase{"ExactlyThePrice", 1500, true},
                                           CoinCase{"OneCoinShort", 1499, false}),
                         CaseName{});

TEST_F(Upgrades, TheHintPlaysWhenNoBubbleWasOpenedYet) {
  // The skin shop asks for it when a skin is unaffordable, before any price was shown here.
  Boot();
  record().coinNum = 100000;
  GameObject* finger = GameObject::FindByName("MenuUI")->Find("Coin/AdBtn/finger");
  // Called directly, with no item chosen and plenty of coins, so the hint may depend on neither.
  // The 2.6 s below outlast its 2 s.
  manager().AdMove();
  EXPECT_TRUE(finger->activeSelf());
  session().RunFor(2.6f);
  EXPECT_FALSE(finger->activeSelf());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Upgrades, BuyingTheTopLevelHidesTheButtonAtOnceAndAfterAReload) {
  // Level 2 of 3 is stored, so the next purchase costs 2500 and is the last; from 2600 coins 100
  // remain.
  Boot([](Engine& e) { e.prefs().SetInt("sign", 2); });
  record().coinNum = 2600;
  OpenBuildView();
  OpenBubble("sign");
  EXPECT_EQ(Bubble("sign")->GetChild(0)->GetComponent<Text>()->text, "2500");
  LogCapture log;
  TapOn(Bubble("sign"));
  EXPECT_FALSE(UpgradeButton("sign")->activeSelf());
  // Only the third bit is set: a new look replaces the one before it instead of adding to it.
  EXPECT_EQ(ShownLooks("sign"), 0b100);
  EXPECT_EQ(prefs().GetInt("sign", 0), 3);
  EXPECT_EQ(record().coinNum, 100);
  EXPECT_EQ(CanvasOnClick::instence->coinNum->text, "100");
  EXPECT_EQ(log.Count("物品名字：sign记录等级：3"), 1);
  // The effect is created under the look just bought, so its position is relative to that look.
  // The clone suffix is part of the name to search for.
  GameObject* effect = Look("sign", 3)->FindChild("BuildEffect(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->localPosition(), Vec3(0, 2.8f, 0));
  EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->isPlaying());
  // Reads the file back from disk, which shows that the purchase was saved and not only applied in
  // memory.
  const std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->coinNum, 100);
  // The total counts levels, not items: 1 for table0, which a first run gets by itself, and 3 for
  // the sign.
  EXPECT_EQ(saved->buildAllLevelNum, 1 + 3);

  // After a reload the hidden button and the look can only come from the stored level, and the
  // total is counted afresh, so it must not grow beyond 4.
  Reload();
  EXPECT_FALSE(UpgradeButton("sign")->activeSelf());
  EXPECT_EQ(ShownLooks("sign"), 0b100);
  EXPECT_EQ(record().buildAllLevelNum, 4);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Upgrades, OnlyTheTablesSeatGuests) {
  // The outside tables have similar names but no guests, so their levels may raise the total
  // without seating anyone.
  Boot([](Engine& e) {
    e.prefs().SetInt("outsideTable0", 1);
    e.prefs().SetInt("outsideTable1", 3);
    e.prefs().SetInt("table2", 2);
  });
  // Lists the active guests in child order, each followed by a space, so one comparison covers
  // both who is shown and who is not.
  auto guests = [&] {
    std::string on;
    for (int i = 0; i < manager().allBuildHuman->childCount(); ++i)
      if (manager().allBuildHuman->GetChild(i)->activeSelf()) on += manager().allBuildHuman->GetChild(i)->name + " ";
    return on;
  };
  EXPECT_EQ(guests(), "table0 table2 ");
  EXPECT_EQ(record().buildAllLevelNum, 1 + 1 + 3 + 2);

  record().coinNum = 10000;
  OpenBuildView();
  OpenBubble("outsideTable0");
  TapOn(Bubble("outsideTable0"));
  EXPECT_EQ(prefs().GetInt("outsideTable0", 0), 2);
  EXPECT_EQ(guests(), "table0 table2 ");
  // An indoor table bought in the same session seats its guest at once, without a reload.
  OpenBubble("table1");
  TapOn(Bubble("table1"));
  EXPECT_EQ(guests(), "table0 table1 table2 ");
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Upgrades, APurchaseReachesTheTotalsAndTheIncomeRateBeforeTheSave) {
  Boot([](Engine& e) { e.prefs().SetInt("machine", 1); });
  record().coinNum = 5000;
  OpenBuildView();
  OpenBubble("machine");
  struct Seen {
    std::string levelNum, levelCoin;
    float rate;
    int total;
  };
  // Holds what the panel, the income rate and the record showed at the very moment of saving.
  // Checking after the tap could not tell whether they were updated before the save or after it.
  std::vector<Seen> atSave;
  // Added only once the bubble is open, so saves made during start-up are not counted. The message
  // compared below is the log line of a successful save.
  const int sink = Log::AddSink([&](LogLevel, std::string_view line) {
    if (line == "存档成功")
      atSave.push_back(
          {PanelText("levelNum"), PanelText("levelCoin"), OnHookIncome::instence->s, record().buildAllLevelNum});
  });
  TapOn(Bubble("machine"));
  // The sink refers to local variables, so it is removed before the assertion, which may leave the
  // test early.
  Log::RemoveSink(sink);
  ASSERT_EQ(atSave.size(), 1u);
  // Table0 adds 1 and the machine, raised from 1 to 2, adds 2. From that total of 3 follow 6 coins
  // on the panel and a rate of 3/60 = 0.05.
  EXPECT_EQ(atSave[0].total, 3);
  EXPECT_EQ(atSave[0].levelNum, "3");
  EXPECT_EQ(atSave[0].levelCoin, "6");
  EXPECT_FLOAT_EQ(atSave[0].rate, 3.0f / 60.0f);
  EXPECT_EQ(manager().rewardNum, 6);
  EXPECT_EQ(ReadSave()->buildAllLevelNum, 3);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Upgrades, TapsOutsideTheButtonsCloseTheBubbleOnlyInTheBuildView) {
  Boot();
  OpenBuildView();
  EXPECT_TRUE(BuildOpen()->activeInHierarchy());
  // A spot of the shop's floor or garden with no button and no interface over it.
  Vec2 scenery{-1, -1};
  std::vector<RaycastResult> hits;
  for (float z = 3.0f; z < 9 && scenery.x < 0; z += 0.5f)
    for (float x = -0.6f; x < 4 && scenery.x < 0; x += 0.5f) {
      const Vec2 p = ScreenOf({x, 0, z});
      EventSystem::current()->RaycastAll(p, hits);
      if (hits.empty() && p.x > 0 && p.y > 0 && p.x < Screen::width() && p.y < Screen::height()) scenery = p;
    }
  ASSERT_GE(scenery.x, 0) << "no empty spot";
  // The manager uses its own raycast to tell scenery from interface, so that has to come back
  // empty as well.
  ASSERT_TRUE(manager().GraphicRaycaster(scenery).empty());

  OpenBubble("table1");
  TapAt(scenery);
  EXPECT_FALSE(Bubble("table1")->activeSelf());
  // A closed bubble is also shrunk to zero, not just switched off, so the next opening grows from
  // nothing.
  EXPECT_EQ(Bubble("table1")->localScale(), Vec3(0, 0, 0));

  OpenBubble("table1");
  // Only one bubble is open at a time: opening the second closes the first without a tap on the
  // scenery.
  OpenBubble("table2");
  EXPECT_FALSE(Bubble("table1")->activeSelf());
  EXPECT_TRUE(Bubble("table2")->activeSelf());
  EXPECT_NEAR(Bubble("table2")->localScale().x, 1.0f, 1e-4f);

  // This calls the close action without a tap, so table2's bubble is still open when the view goes
  // away, and the next tap has to leave it alone.
  CloseBuildView();
  EXPECT_FALSE(BuildOpen()->activeInHierarchy());
  TapAt(scenery);
  session().RunFor(0.2f);
  // Asks for the bubble's own switch, because its parent is inactive now and activeInHierarchy
  // would be false in any case.
  EXPECT_TRUE(Bubble("table2")->activeSelf());
  EXPECT_NEAR(Bubble("table2")->localScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Upgrades, TheCloseButtonLeavesTheBuildViewAndItsTapClosesTheBubble) {
  Boot();
  OpenBuildView();
  OpenBubble("table1");
  // The close button belongs to the screen interface, so its position is already in pixels and
  // must not go through the camera as TapOn would do.
  TapAt(ScreenOfInterface(GameObject::FindByName("MenuUI")->Find("BuildPanel/Close")));
  EXPECT_FALSE(Bubble("table1")->activeSelf());
  EXPECT_FALSE(BuildOpen()->activeInHierarchy());
  EXPECT_FALSE(GameObject::FindByName("MenuUI")->Find("BuildPanel")->activeSelf());
  // The pan has to be off straight away, or it would compete with the main view for the camera.
  EXPECT_FALSE(Camera::main()->gameObject()->GetComponent<CameraMove>()->enabled());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// Levels in the preference file are the player's to edit; the scene shows what it has.
struct StoredCase {
  const char* name;
  int stored;
  int shown;    // bit set of looks switched on
  int counted;  // levels added to the total
  bool button;
};

class StoredLevels : public GameScene, public ::testing::WithParamInterface<StoredCase> {};

// With three looks, a stored 7 is treated as 3: the top look shows, 3 levels count and no button
// is left. A stored -2 is treated as 0: nothing shows or counts, and the first level is on offer
// for 1500.
TEST_P(StoredLevels, LevelsOutsideTheLooksAreKeptWithinThem) {
  const StoredCase& c = GetParam();
  LogCapture log;
  Boot([&](Engine& e) { e.prefs().SetInt("table1", c.stored); });
  EXPECT_EQ(ShownLooks("table1"), c.shown);
  EXPECT_EQ(record().buildAllLevelNum, 1 + c.counted);
  EXPECT_EQ(UpgradeButton("table1")->activeSelf(), c.button);
  // The error names the level as stored, not the corrected one, so the log shows what the file
  // held.
  EXPECT_TRUE(log.ContainsError("stored level " + std::to_string(c.stored) + " of table1"));
  if (c.button) {
    OpenBuildView();
    OpenBubble("table1");
    EXPECT_EQ(Bubble("table1")->GetChild(0)->GetComponent<Text>()->text, "1500");
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Build, StoredLevels,
                         ::testing::Values(StoredCase{"AboveTheTop", 7, 0b100, 3, false},
                                           StoredCase{"Negative", -2, 0, 0, true}),
                         CaseName{});

}  // namespace
}  // namespace bistrova::build_testing

namespace bistrova::build_testing {
namespace {

// A price the player cannot pay says so on the bubble, in the interface language; once the
// coins are there the note goes.
TEST_F(GameScene, ABubbleTooDearSaysThereAreNotEnoughCoins) {
  Boot();
  OpenBuildView();
  // The clock's first level costs 1500, so 100 coins are too few and 5000 are enough.
  record().coinNum = 100;
  OpenBubble("clock");
  GameObject* note = Bubble("clock")->FindChild("NotEnough");
  ASSERT_NE(note, nullptr);
  session().RunFor(0.1f);
  // This also requires the bubble itself to be showing, since the note is its child.
  EXPECT_TRUE(note->activeInHierarchy());
  EXPECT_EQ(note->Find("Text")->GetComponent<Text>()->text, "Not enough coins");

  record().coinNum = 5000;
  // The coins alone are not relied on to clear the note; the button is tapped again after they
  // change.
  OpenBubble("clock");
  session().RunFor(0.1f);
  EXPECT_FALSE(note->activeInHierarchy());
}

}  // namespace
}  // namespace bistrova::build_testing
