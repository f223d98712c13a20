// The skin shop in the game scene: the free first skin, paid random unlocks, the flashing
// show, the full page, selection, and damaged stored pages.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/coins.h"
#include "platform/files.h"
#include "platform/ui/pressables.h"
#include "skin_support.h"

namespace bistrova::skin_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Names parameterised cases after their name field.
struct ByName {
  // Works for any case struct with a name member, so the suites below share it.
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

// Gives the items in stored order, the free skin first and each prize after it. It uses EXPECT
// because ASSERT macros need a function returning void; after a failed parse the caller still gets
// a page.
std::vector<int> StoredPage(Prefs& prefs) {
  SkinData page;
  EXPECT_TRUE(SkinData::TryFromJson(prefs.GetString("Plane_0", ""), page));
  return page.unLockData;
}

// The exact text matters: the unlock tests compare the stored preference with strings written in
// this form.
TEST(SkinDataJson, IsWrittenWithoutSpacesAndReadsBack) {
  struct Case {
    std::vector<int> items;
    const char* json;
  };
  for (const Case& c : {Case{{}, R"({"unLockData":[]})"}, Case{{0, 4, 7}, R"({"unLockData":[0,4,7]})"}}) {
    SkinData page{c.items};
    EXPECT_EQ(page.ToJson(), c.json);
    EXPECT_EQ(SkinData::FromJson(c.json).unLockData, c.items);
  }
}

TEST_F(SkinShopTest, FirstStartShowsTheFreeSkinSelectedAndStoresNothing) {
  Start(std::nullopt);
  session().RunFor(1.0f);

  ASSERT_EQ(shop().planeData.size(), 1u);
  EXPECT_THAT(shop().planeData[0].unLockData, ElementsAre(0));
  EXPECT_THAT(ShownUnlocked(), ElementsAre(0));
  EXPECT_TRUE(ToggleOf(0)->isOn());
  EXPECT_THAT(ActiveMarkers(), ElementsAre(0));
  EXPECT_THAT(ActiveLooks(), ElementsAre(0));
  EXPECT_FALSE(UnlockButton().interactable());  // a new game has no coins
  // The free skin is held in memory alone at this point. Plane_0 appears with the first paid
  // unlock, FinalPick with the first selection.
  EXPECT_FALSE(prefs().HasKey("FinalPick"));
  EXPECT_FALSE(prefs().HasKey("Plane_0"));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

struct CoinCase {
  const char* name;
  int coins;
  bool canUnlock;
  int coinsAfter;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }

class UnlockPrice : public SkinShopTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(UnlockPrice, TakesExactly3000AndStoresTheFreeSkinWithThePrize) {
  const CoinCase& c = GetParam();
  Start(c.coins);
  OpenShop();
  EXPECT_EQ(UnlockButton().interactable(), c.canUnlock);

  // At 2999 coins the button is off, so this tap has to leave the coins, the stored page and the
  // mask as they were.
  TapUnlock();
  // Paid and drawn at once; the show only tells the player.
  EXPECT_EQ(coins(), c.coinsAfter);
  EXPECT_EQ(SavedCoins(), c.coinsAfter);
  EXPECT_EQ(prefs().HasKey("Plane_0"), c.canUnlock);
  EXPECT_EQ(Mask()->activeSelf(), c.canUnlock);
  // Longer than the longest show, whose mask is down by 2.1 seconds in the UnlockShow cases.
  session().RunFor(2.5f);

  EXPECT_FALSE(Mask()->activeSelf());
  EXPECT_EQ(SavedCoins(), c.coinsAfter);
  if (c.canUnlock) {
    const std::vector<int> page = StoredPage(prefs());
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0], 0);
    // Items run from 0 to 8 and 0 is already owned, so the draw must fall in 1 to 8.
    EXPECT_GE(page[1], 1);
    EXPECT_LE(page[1], 8);
    EXPECT_EQ(prefs().GetString("Plane_0", ""), R"({"unLockData":[0,)" + std::to_string(page[1]) + "]}");
    std::vector<int> shown = page;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(ShownUnlocked(), shown);
  } else {
    EXPECT_THAT(ShownUnlocked(), ElementsAre(0));
  }
  // The button follows what is left: 6500 leaves 3500 and it stays on, 3000 leaves 0 and it goes
  // off.
  EXPECT_EQ(UnlockButton().interactable(), c.coinsAfter >= 3000);
  EXPECT_EQ(At("GameObject/Coins/coinNum")->GetComponent<Text>()->text, std::to_string(c.coinsAfter));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Coins, UnlockPrice,
                         ::testing::Values(CoinCase{"OneShort", 2999, false, 2999}, CoinCase{"Exact", 3000, true, 0},
                                           CoinCase{"Plenty", 6500, true, 3500}),
                         ByName());

struct SpentCase {
  const char* name;
  int before;  // when the button was last brought in line
  int now;     // after coins were spent elsewhere
  int after;
};
void PrintTo(const SpentCase& c, std::ostream* os) { *os << c.name; }

class SpentElsewhere : public SkinShopTest, public ::testing::WithParamInterface<SpentCase> {};

TEST_P(SpentElsewhere, TheUnlockCountsTheCoinsHeldNow) {
  const SpentCase& c = GetParam();
  Start(c.before);
  OpenShop();
  ASSERT_TRUE(UnlockButton().interactable());
  // Written straight to the field instead of through Coins, so no change event is raised and the
  // button stays on from the old amount.
  GameManager::gmInstence->gameData->coinNum = c.now;  // an upgrade, say; nobody refreshes the shop

  TapUnlock();
  session().RunFor(2.5f);
  EXPECT_EQ(coins(), c.after);
  const bool paid = c.now >= 3000;
  EXPECT_EQ(prefs().HasKey("Plane_0"), paid);
  EXPECT_EQ(ShownUnlocked().size(), paid ? 2u : 1u);
  // Even a refused tap must bring the button back in line: with 2000 coins held it goes off,
  // though nothing was bought.
  EXPECT_EQ(UnlockButton().interactable(), c.after >= 3000);
  // The direct write above did not save, so the file is compared only when the unlock itself has
  // saved the coins.
  if (paid) {
    EXPECT_EQ(SavedCoins(), c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Coins, SpentElsewhere,
                         ::testing::Values(SpentCase{"NowTooFew", 3000, 2000, 2000},
                                           SpentCase{"StillEnough", 3500, 3200, 200}),
                         ByName());

TEST_F(SkinShopTest, TheMaskHoldsOffASecondUnlockAndLeavingMidShowKeepsThePrize) {
  Start(9000);
  OpenShop();
  TapUnlock();
  session().RunFor(0.3f);
  TapUnlock();  // lands on the mask
  session().RunFor(0.2f);
  // One price taken from 9000. Had the second tap got through, 3000 would be left and the page
  // would hold three items.
  EXPECT_EQ(coins(), 6000);
  const std::vector<int> page = StoredPage(prefs());
  ASSERT_EQ(page.size(), 2u);

  // Half a second after the first tap the show is still running, so nothing that runs at its end
  // can have stored the prize.
  Reload();
  EXPECT_EQ(SavedCoins(), 6000);
  EXPECT_THAT(shop().planeData[0].unLockData, ElementsAreArray(page));
  EXPECT_TRUE(Unlocked(page[1]));
  EXPECT_FALSE(Mask()->activeSelf());
  EXPECT_TRUE(UnlockButton().interactable());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(SkinShopTest, AKillAtAnyWriteOfAnUnlockNeverLeavesCoinsTakenWithoutTheSkin) {
  Start(3500);
  OpenShop();
  // What is on disk the moment each write of the unlock begins, and after the last: a kill
  // can leave any of these states behind.
  struct OnDisk {
    std::optional<int> coins;
    size_t items;
  };
  std::vector<OnDisk> states;
  // Reads the files themselves, not the live Prefs object, which may already hold values that are
  // not on disk yet.
  auto look = [&] {
    const std::optional<Prefs::Map> stored = Prefs::Parse(files::ReadFile(data() / "prefs.json").value_or(""));
    SkinData page;
    if (stored && stored->count("Plane_0")) SkinData::TryFromJson(std::get<std::string>(stored->at("Plane_0")), page);
    states.push_back({SavedCoins(), page.unLockData.size()});
  };
  // Called before each write with the target path. It records the state so far and returns true to
  // let the write go ahead, as the final state of 500 coins and two items confirms.
  files::SetWriteFaultForTesting([&](const std::filesystem::path&) {
    look();
    return true;
  });
  TapUnlock();
  session().RunFor(2.0f);
  // Removed before the last look, and before the locals it captures by reference go out of scope.
  files::SetWriteFaultForTesting(nullptr);
  look();

  // At least two writes, one for the page and one for the coins, plus the look after the last.
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states.back().coins, 500);
  EXPECT_EQ(states.back().items, 2u);
  // The check is one-sided: 3500 coins with the skin stored may be left behind, 500 coins without
  // it may not. The page therefore has to reach the disk no later than the coins.
  for (size_t i = 0; i < states.size(); ++i)
    EXPECT_TRUE(states[i].coins != 500 || states[i].items == 2u)
        << "state " << i << ": 3000 coins taken, the skin not stored";
  EXPECT_EQ(engine().callbackErrors(), 0);
}

struct ShowCase {
  const char* name;
  const char* stored;  // the page before this unlock
  size_t highlights;   // six flashes and three reveals, or the reveals only
  float busyUntil;     // the mask is still up this long after the tap ...
  float doneBy;        // ... and down by then
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class UnlockShow : public SkinShopTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(UnlockShow, FlashesOnlyWhileFewerThanSixAreUnlocked) {
  const ShowCase& c = GetParam();
  Start(3000, Page(c.stored));
  OpenShop();
  // A copy, since the unlock adds the prize to the shop's own list.
  const std::vector<int> before = shop().planeData[0].unLockData;
  std::vector<int>* bling = WatchBling();

  TapUnlock();
  // The prize is drawn during the tap, so it can be read before the show has run.
  const int prize = shop()._unLockRandom;
  session().RunFor(c.busyUntil);
  EXPECT_TRUE(Mask()->activeSelf());
  session().RunFor(c.doneBy - c.busyUntil);
  EXPECT_FALSE(Mask()->activeSelf());

  ASSERT_EQ(bling->size(), c.highlights);
  // Nine highlights leave six flashes before the three reveals; three leave none, and the loop
  // below is skipped.
  const size_t flashes = c.highlights - 3;
  for (size_t i = 0; i < flashes; ++i) {
    const int item = (*bling)[i];
    // Compared with the page before the tap, so the prize itself may turn up among the flashes.
    EXPECT_EQ(std::count(before.begin(), before.end(), item), 0) << "flashed an unlocked item " << item;
    if (i > 0) {
      EXPECT_NE(item, (*bling)[i - 1]) << "the same item flashed twice in a row";
    }
  }
  for (size_t i = flashes; i < c.highlights; ++i) EXPECT_EQ((*bling)[i], prize);
  EXPECT_TRUE(Unlocked(prize));
}

// The new skin counts too: four stored skins become five and the show flashes, five become six and
// it goes straight to the reveals. The names number the paid unlocks, leaving out the free skin.
INSTANTIATE_TEST_SUITE_P(Unlocks, UnlockShow,
                         ::testing::Values(ShowCase{"Fourth", R"({"unLockData":[0,1,2,3]})", 9, 1.6f, 2.1f},
                                           ShowCase{"Fifth", R"({"unLockData":[0,1,2,3,4]})", 3, 0.7f, 1.1f}),
                         ByName());

TEST_F(SkinShopTest, AfterTheLastUnlockTheButtonStaysOffAlsoAfterAReload) {
  // Eight of the nine skins are stored, so the draw can only give 8 and the page text below is
  // known exactly.
  Start(10000, Page(R"({"unLockData":[0,1,2,3,4,5,6,7]})"));
  OpenShop();
  ASSERT_TRUE(UnlockButton().interactable());
  TapUnlock();
  session().RunFor(1.5f);
  EXPECT_EQ(coins(), 7000);
  EXPECT_EQ(prefs().GetString("Plane_0", ""), R"({"unLockData":[0,1,2,3,4,5,6,7,8]})");
  EXPECT_TRUE(shop().isAllUnlock);
  EXPECT_FALSE(UnlockButton().interactable());

  // An advert reward pays and refreshes the button; a tap on it does nothing.
  GameManager::gmInstence->gameData->coinNum += 500;
  // With 7500 coins the price is covered, so only the full page can keep the button off.
  shop().RefreshCoinButton();
  TapUnlock();
  session().RunFor(1.5f);
  EXPECT_FALSE(UnlockButton().interactable());
  EXPECT_EQ(coins(), 7500);

  Reload();
  // The reloaded scene has to come to this from the stored page, with no unlock in between to set
  // it.
  EXPECT_TRUE(shop().isAllUnlock);
  EXPECT_FALSE(UnlockButton().interactable());
  EXPECT_EQ(ShownUnlocked().size(), 9u);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(SkinShopTest, TheShopFigureAndButtonFollowEveryCoinChangeAndListenersGoWithTheScene) {
  // Ten short of the price, so the ten coins earned below land exactly on 3000, the lowest amount
  // that turns the button on.
  Start(2990);
  OpenShop();
  EXPECT_EQ(shop().coinNum->text, "2990");
  EXPECT_FALSE(UnlockButton().interactable());
  // Coins earned elsewhere (a reward) show at once, on the shop and on the HUD, no frame
  // needed.
  Coins::Earn(*GameManager::gmInstence->gameData, 10);
  EXPECT_EQ(shop().coinNum->text, "3000");
  EXPECT_EQ(GameObject::FindByName("MenuUI")->Find("Coin/coinNum")->GetComponent<Text>()->text, "3000");
  EXPECT_TRUE(UnlockButton().interactable());

  // Counted with one scene loaded. A listener left behind by each reload would raise the count by
  // the second check, and could be called for widgets of a scene that has gone.
  const size_t listeners = Coins::Changed().listenerCount();
  Reload();
  Reload();
  EXPECT_EQ(Coins::Changed().listenerCount(), listeners) << "each scene's listeners leave with it";
  EXPECT_EQ(shop().coinNum->text, "3000");
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(SkinShopTest, SelectingASkinStoresItMovesTheMarkerAndTheLook) {
  Start(0, Page(R"({"unLockData":[0,4]})"));
  OpenShop();
  ASSERT_THAT(ActiveLooks(), ElementsAre(0));
  // A reader names each skin and says whether it can be picked.
  std::vector<std::string> names;
  // The path filter leaves out the other pressables on the screen, so the list holds just the nine
  // skins in item order.
  for (const PressableElement& e : PressableElements(engine()))
    if (e.path.find("/Random/Skin") != std::string::npos) names.push_back(e.name);
  EXPECT_THAT(names, ElementsAre("Classic red · Select", "Harbour blue · Locked", "Garden green · Locked",
                                 "Violet · Locked", "Sunset orange · Select", "Candy pink · Locked", "Mint · Locked",
                                 "Chocolate · Locked", "Night gold · Locked"));

  TapOn(Item(5));  // still locked: nothing happens
  EXPECT_FALSE(prefs().HasKey("FinalPick"));
  EXPECT_THAT(ActiveMarkers(), ElementsAre(0));

  // Starts after the tap on the locked skin, so it covers the real pick alone; a handler that ran
  // twice would log "4" twice.
  LogCapture log;
  TapOn(Item(4));
  EXPECT_EQ(prefs().GetInt("FinalPick", -1), 4);
  EXPECT_EQ(SaveData::finalPick, 4);
  EXPECT_EQ(log.Count("4"), 1);
  EXPECT_THAT(ActiveMarkers(), ElementsAre(4));
  EXPECT_THAT(ActiveLooks(), ElementsAre(4));
  EXPECT_FALSE(ToggleOf(0)->isOn());
  EXPECT_TRUE(ToggleOf(4)->isOn());

  // A fresh scene must restore marker, look and toggle from the stored pick, not fall back to the
  // first skin.
  Reload();
  EXPECT_THAT(ActiveMarkers(), ElementsAre(4));
  EXPECT_THAT(ActiveLooks(), ElementsAre(4));
  EXPECT_TRUE(ToggleOf(4)->isOn());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(SkinShopTest, AToggleSwitchedOffOnlyClearsTheMarkers) {
  // Preferences are filled in before the game starts, so the shop opens with skin 4 already
  // picked.
  Start(0, [](Prefs& p) {
    p.SetString("Plane_0", R"({"unLockData":[0,4]})");
    p.SetInt("FinalPick", 4);
  });
  OpenShop();
  ASSERT_THAT(ActiveMarkers(), ElementsAre(4));

  // Switched off directly, with no other toggle going on. The marker goes, but the look and the
  // stored pick stay at 4, so the player is not left without a skin.
  ToggleOf(4)->SetIsOn(false);
  EXPECT_TRUE(ActiveMarkers().empty());
  EXPECT_THAT(ActiveLooks(), ElementsAre(4));
  EXPECT_EQ(prefs().GetInt("FinalPick", -1), 4);
  EXPECT_EQ(SaveData::finalPick, 4);
}

struct StoredCase {
  const char* name;
  const char* text;
  std::vector<int> page;  // as the shop reads it
  // Whether reading the text must log an error naming Plane_0 or SkinData.
  bool complaint;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredPageText : public SkinShopTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredPageText, DamageIsLoggedAndNeverCrashes) {
  const StoredCase& c = GetParam();
  // Created before Start, because the page is read while the scene starts and a later capture
  // would miss the error.
  LogCapture log;
  Start(3000, Page(c.text));
  OpenShop();
  EXPECT_EQ(shop().planeData[0].unLockData, c.page);
  // The page keeps its stored order, such as 0, 6, 2, while the shop lists its items by position,
  // so a sorted copy is compared.
  std::vector<int> shown = c.page;
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(ShownUnlocked(), shown);
  EXPECT_EQ(log.ContainsError("Plane_0") || log.ContainsError("SkinData"), c.complaint);
  EXPECT_EQ(prefs().GetString("Plane_0", ""), c.text);  // left as found until the next unlock
  EXPECT_EQ(engine().callbackErrors(), 0);

  TapUnlock();
  session().RunFor(2.5f);
  const std::vector<int> stored = StoredPage(prefs());
  // The unlock replaces the damaged text with the page as read plus one new item: [0,12,6,6,-1]
  // was read as 0, 6 and is stored as those two followed by a prize that is neither.
  ASSERT_EQ(stored.size(), c.page.size() + 1);
  EXPECT_TRUE(std::equal(c.page.begin(), c.page.end(), stored.begin()));
  EXPECT_EQ(std::count(c.page.begin(), c.page.end(), stored.back()), 0);
}

// Text that cannot be read as a list of whole numbers falls back to the free skin with an error,
// while an object without the member does so quietly. In StrayItems, 12 and -1 lie outside 0 to 8
// and the second 6 is a repeat, so 0 and 6 remain.
INSTANTIATE_TEST_SUITE_P(Texts, StoredPageText,
                         ::testing::Values(StoredCase{"NotJson", "garbage{", {0}, true},
                                           StoredCase{"Cut", R"({"unLockData":[0,3)", {0}, true},
                                           StoredCase{"NotAnObject", "[0,3]", {0}, true},
                                           StoredCase{"NotAList", R"({"unLockData":"0,3"})", {0}, true},
                                           StoredCase{"NotWholeNumbers", R"({"unLockData":[0,3.5]})", {0}, true},
                                           StoredCase{"NoMember", "{}", {0}, false},
                                           StoredCase{"Valid", R"({"unLockData":[0,6,2]})", {0, 6, 2}, false},
                                           StoredCase{"StrayItems", R"({"unLockData":[0,12,6,6,-1]})", {0, 6}, true}),
                         ByName());

}  // namespace
}  // namespace bistrova::skin_tests
