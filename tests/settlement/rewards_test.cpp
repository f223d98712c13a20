// What each reward tag pays, the coin fly of the coin advert, and the settlement tripled by
// a rewarded advert watched to its end.
#include <algorithm>
#include <optional>

#include "core/coins.h"
#include "platform/ui/widgets.h"
#include "skins/skin_controller.h"
#include "settle_support.h"

namespace bistrova::settle_testing {
namespace {

struct TagCase {
  const char* name;
  const char* tag;
  // Coins GetReward must add for the tag. Zero stands for a tag it does not know.
  int pays;
  bool flies;
};

class RewardTag : public SettleTest, public ::testing::WithParamInterface<TagCase> {};

// The coin advert panel is open; the record holds a change not saved yet.
TEST_P(RewardTag, PaysByTagAndAlwaysShowsAndSavesTheCoins) {
  const TagCase& c = GetParam();
  Start(Returning(2600));
  TapOn(Ui("Coin/AdBtn"));
  ASSERT_TRUE(Ui("AdPanel").activeSelf());
  // Raises 2600 to 2607 without saving, so the save check further down proves that GetReward
  // writes the file even for a tag that pays nothing.
  Coins::Earn(record(), 7);
  GameObject& group = Ui("AdPanel/coinBling");
  // The shop has a coin group of its own, which has to stay hidden even when the tag is "Shop".
  GameObject& shopGroup = Ui("Shop/Plane/GameObject/Btn/AdBtn/coinBling");
  const Vec3 counter = Ui("Coin").position();
  std::vector<Vec3> home;
  std::vector<float> closest;
  for (int i = 0; i < group.childCount(); ++i) {
    home.push_back(group.GetChild(i)->position());
    // Starts at the full distance from home to the counter; the loop below keeps the smallest
    // distance seen on any frame.
    closest.push_back(Distance(home.back(), counter));
  }
  ASSERT_GE(home.size(), 1u);
  const double t0 = now();

  hud().GetReward(c.tag);
  // For example 2607 + 500 = 3107, which also turns the unlock button on, while an unknown tag
  // leaves 2607, below its 3000.
  const int coins = 2607 + c.pays;
  EXPECT_EQ(record().coinNum, coins);
  EXPECT_EQ(TextAt("Coin/coinNum"), std::to_string(coins));
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->coinNum, coins);
  EXPECT_EQ(SkinController::instence->_planeUnLockBtn->interactable(), coins >= 3000) << "the shop's unlock button";

  bool groupShown = false, shopGroupShown = false;
  // Watched frame by frame, because by the end the coins are home and the group is hidden again,
  // so a look at the end alone would miss the fly.
  while (now() < t0 + 1.2) {
    session().Step();
    groupShown = groupShown || group.activeSelf();
    shopGroupShown = shopGroupShown || shopGroup.activeSelf();
    for (size_t i = 0; i < home.size(); ++i)
      closest[i] = std::min(closest[i], Distance(group.GetChild(static_cast<int>(i))->position(), counter));
  }
  EXPECT_EQ(groupShown, c.flies);
  EXPECT_FALSE(shopGroupShown);
  for (size_t i = 0; i < home.size(); ++i) {
    GameObject& coin = *group.GetChild(static_cast<int>(i));
    // A coin counts as arrived within a tenth of its starting distance, as a frame need not fall
    // on the exact moment of contact. A coin that stays put keeps its full distance and gives
    // false.
    EXPECT_EQ(closest[i] < 0.1f * Distance(home[i], counter), c.flies) << "coin " << i << " reached the counter";
    EXPECT_TRUE(coin.activeSelf()) << "coin " << i;
    EXPECT_LT(Distance(coin.position(), home[i]), 1e-3f) << "coin " << i << " is back in its place";
  }
  EXPECT_FALSE(group.activeSelf());
  const std::vector<std::string> clips = Clips(EffectPlays(), t0);
  // One sound per coin, counted from t0 so that the tap that opened the panel is left out.
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "shopGetClip"), c.flies ? static_cast<long>(home.size()) : 0);
  EXPECT_EQ(Ui("AdPanel").activeSelf(), !c.flies) << "the fly ends by closing the panel";
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, RewardTag,
                         ::testing::Values(TagCase{"Shop", "Shop", 500, false}, TagCase{"AdBtn", "AdBtn", 500, true},
                                           TagCase{"TagsAreCaseSensitive", "shop", 0, false},
                                           TagCase{"NoTag", "", 0, false}),
                         CaseName());

// Through the real advert: the reward pays the tripled amount its button shows, and the
// point sound of the collect cuts the coin sound at once.
TEST_F(SettleTest, TheSettlementAdvertTriplesThePaymentAndCarriesOnAsACollect) {
  Start(Returning(1000, 1, 2), 1, true);
  session().RunFor(1.5f);  // an advert is ready
  // Three twos sum to 1.5, a grade that pays 90 to 139, so the advert should bring 270 to 417.
  Serve({2, 2, 2});
  const int shown = hud().settleNum;
  TapOn(Ui("Settle/RewardBtn"));
  ASSERT_NE(GameObject::FindByName("AdOverlay"), nullptr);
  session().RunFor(5.5f);
  TapOn(*GameObject::FindByName("AdOverlay/Close"));
  // Stops on the frame the coins change, so the checks below see the panel before the next scene
  // replaces it.
  ASSERT_TRUE(session().RunUntil([&] { return record().coinNum != 1000; }, 3));

  EXPECT_EQ(record().coinNum, 1000 + 3 * shown);
  EXPECT_EQ(TextAt("Coin/coinNum"), std::to_string(1000 + 3 * shown));
  EXPECT_EQ(TextAt("Settle/RewardBtn/CoinText"), std::to_string(3 * shown));
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->coinNum, 1000 + 3 * shown);
  EXPECT_EQ(saved->orderCount, 2);

  const std::vector<AudioCall> plays = EffectPlays();
  // Guards the index below: with fewer than two plays, the unsigned size() - 2 would wrap around.
  ASSERT_GE(plays.size(), 2u);
  const AudioCall& coin = plays[plays.size() - 2];
  const AudioCall& point = plays.back();
  EXPECT_EQ(coin.clip, "coinGetClip");
  EXPECT_EQ(point.clip, "pointClip");
  EXPECT_EQ(coin.time, point.time) << "one player: the point sound cuts the coin sound at once";

  // Waits for a HUD other than the one last seen, so it passes only if the scene really loaded
  // again.
  AwaitHud();  // the settlement goes on to the next order
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::settle_testing
