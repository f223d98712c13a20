// Idle income in the real game: boot through the loading scene, earn, quit, come back.
#include <gtest/gtest.h>

#include <chrono>

#include "support/game_fixture.h"
#include "upgrades/date_stamp.h"
#include "upgrades/offline_time.h"
#include "support/boot_support.h"
#include "platform/player_prefs.h"

namespace bistrova::testing_support {
namespace {

using namespace std::chrono_literals;

struct RealGameIncome : BootTest {
  ScopedFakeWallClock clock{testing::SomeDay(), 3h};

  void StartGame() {
    RunToGame();
    session().Step();  // the ticker's first frame
  }
};

// A new restaurant has its first table: total build level 1, a coin a minute.
TEST_F(RealGameIncome, WhatIsEarnedAwayAndWhilePlayingIsKeptAcrossAQuitAndOfferedNextTime) {
  GameData saved = FirstRunRecord();
  saved.buildAllLevelNum = 1;
  saved.time = 5;
  saved.lastTime = datestamp::Format(WallClock::NowUtc() - 40min);
  WriteSave(saved);
  LogCapture log;
  Boot(Options(), [](Engine&) { PlayerPrefs::SetInt("newIn", 1); });
  StartGame();
  EXPECT_FLOAT_EQ(OnHookIncome::instence->num, 45);
  EXPECT_TRUE(log.Contains("idle income: offering 45.00 coins"));
  session().RunFor(60.5f);
  const float earned = OnHookIncome::instence->timer;
  EXPECT_NEAR(earned, 41, 1e-3);
  session().Quit();
  std::optional<GameData> kept = ReadSave();
  ASSERT_TRUE(kept.has_value());
  EXPECT_FLOAT_EQ(kept->time, 5 + earned);
  EXPECT_EQ(kept->lastTime, datestamp::Format(testing::SomeDay()));

  WallClock::Advance(1h);
  Boot(Options());
  StartGame();
  EXPECT_NEAR(OnHookIncome::instence->num, 5 + earned + 60, 1e-3);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// A new player's restaurant has its first table from the start: the first run earns a
// coin a minute like any other.
TEST_F(RealGameIncome, TheFirstRunEarnsToo) {
  Boot(Options());
  StartGame();
  session().RunFor(120.5f);
  EXPECT_NEAR(OnHookIncome::instence->timer, 2, 1e-3);
  session().Quit();
  std::optional<GameData> kept = ReadSave();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->buildAllLevelNum, 1);
  EXPECT_NEAR(kept->time, 2, 1e-3);
}

}  // namespace
}  // namespace bistrova::testing_support
