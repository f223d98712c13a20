// The timed reward: the idle income waiting at start, offered once per app run, collected
// or doubled.
#include <chrono>
#include <string>

#include "upgrades/build_types.h"
#include "upgrades/date_stamp.h"
#include "upgrades/offline_time.h"
#include "support/hud_fixture.h"

namespace bistrova::testing_support {
namespace {

class TimedReward : public HudTest {
 public:
  // A returning player with this much income banked, a restaurant of this total build
  // level (level 0: not even the first table) and the panel's buttons grown in.
  void OpenWith(float banked, int level = 0) {
    GameData saved = Returning();
    saved.coinNum = 100;
    saved.time = banked;
    saved.buildAllLevelNum = level;
    WriteSave(saved);
    Start(level);
    ASSERT_TRUE(Ui("TimeRewardPanel").activeSelf());
  }
  // A new run of the app on the saved file, with that many items built at level 1, until
  // the panel's buttons have grown in.
  void Start(int level) {
    Boot(Options(), [level](Engine&) {
      PlayerPrefs::SetInt("newIn", 1);
      PlayerPrefs::SetInt("table0", 0);
      for (int i = 0; i < level; ++i) PlayerPrefs::SetInt(std::string(kBuildTypeNames.at(i)), 1);
    });
    ASSERT_TRUE(session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 10));
    hudStart = engine().time();
    RunUntilSinceStart(2.1);
  }
  std::string Shown() { return Ui("TimeRewardPanel/Back/rewardNum").GetComponent<Text>()->text; }
  std::string CoinText() { return Ui("Coin/coinNum").GetComponent<Text>()->text; }
};

TEST_F(TimedReward, ShowsTheNearestWholeAmountAndPaysItOrTwiceIt) {
  struct Case {
    const char* name;
    float banked;
    bool doubled;
    const char* shown;
    int paid;
  };
  const Case cases[] = {
      {"capped_collect", 600, false, "+600", 600},
      {"capped_double", 600, true, "+600", 1200},
      {"half_to_even_down", 44.5f, false, "+44", 44},
      {"half_to_even_up", 45.5f, false, "+46", 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWith(c.banked);
    EXPECT_EQ(Shown(), c.shown);
    const long points = Plays("pointClip");
    // Doubling shows no advert, and the button says so: "×2", not the video icon.
    EXPECT_EQ(Ui("TimeRewardPanel/Back/Double/Times2/Text").GetComponent<Text>()->text, "×2");
    EXPECT_EQ(Ui("TimeRewardPanel/Back/Double").FindChild("Icon"), nullptr);
    Press(c.doubled ? "TimeRewardPanel/Back/Double" : "TimeRewardPanel/Back/noThanks");
    EXPECT_EQ(GameObject::FindByName("AdOverlay"), nullptr);
    EXPECT_EQ(Plays("pointClip"), points + 1);
    EXPECT_EQ(CoinText(), std::to_string(100 + c.paid));
    std::optional<GameData> saved = ReadSave();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->coinNum, 100 + c.paid);
    EXPECT_EQ(saved->time, 0.0f);

    // A second press while the panel closes pays nothing more.
    Run(0.1f);
    Press("TimeRewardPanel/Back/noThanks");
    EXPECT_EQ(ReadSave()->coinNum, 100 + c.paid);
    Run(0.25f);
    EXPECT_TRUE(Ui("TimeRewardPanel").activeSelf());
    Run(0.2f);
    EXPECT_FALSE(Ui("TimeRewardPanel").activeSelf());
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

TEST_F(TimedReward, IsOfferedOncePerAppRun) {
  OpenWith(300);
  Press("TimeRewardPanel/Back/noThanks");
  Run(1.0f);
  hud().ReloadScene();
  ASSERT_TRUE(session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 1));
  Run(1.0f);
  hud().ShowTimeReward();  // as the ticker would ask
  EXPECT_FALSE(Ui("TimeRewardPanel").activeSelf());
  EXPECT_EQ(ReadSave()->coinNum, 400);
}

TEST_F(TimedReward, PaysWhatTheRestaurantEarnedWhileThePanelWasOpen) {
  OpenWith(100, 10);  // ten levels earn a coin every six seconds
  EXPECT_EQ(Shown(), "+100");
  RunUntilSinceStart(60.5);
  Press("TimeRewardPanel/Back/noThanks");
  EXPECT_EQ(ReadSave()->coinNum, 100 + 100 + 10);
}

// Collecting ends the absence it pays: the game killed right after (no quit step) and
// started again offers nothing, however often that happens.
TEST_F(TimedReward, IsPaidOnceWhenTheGameIsKilledRightAfterCollecting) {
  using namespace std::chrono_literals;
  GameData saved = Returning();
  saved.coinNum = 100;
  saved.buildAllLevelNum = 10;
  saved.lastTime = datestamp::Format(WallClock::NowUtc() - 10h);  // 6,000 coins away: capped
  WriteSave(saved);
  for (int run = 1; run <= 5; ++run) {
    SCOPED_TRACE(run);
    Start(10);
    if (run == 1) {
      ASSERT_TRUE(Ui("TimeRewardPanel").activeSelf());
      EXPECT_EQ(Shown(), "+600");
      Press("TimeRewardPanel/Back/noThanks");
      ASSERT_EQ(ReadSave()->coinNum, 700);
    } else {
      // Only the few seconds since the collection count.
      EXPECT_FALSE(Ui("TimeRewardPanel").activeSelf());
      EXPECT_LT(OnHookIncome::instence->num, 5.0f);
    }
    // Killed: the session ends without its quit step; back a few seconds later.
    WallClock::Advance(5s);
  }
  Start(10);
  EXPECT_EQ(record().coinNum, 700);
}

}  // namespace
}  // namespace bistrova::testing_support
