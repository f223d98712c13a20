// Idle income: the date stamps, the time away, the income offered at start, the ticking and
// what the save file keeps across pauses, quits and restarts. The device clock is faked;
// the game runs on the engine's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "upgrades/date_stamp.h"
#include "platform/log.h"

namespace bistrova::testing {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing_support::FirstRunRecord;
using Instant = WallClock::Instant;

// Start of the log line by which the tests recognise an offer; Offers counts the lines beginning
// with it.
constexpr const char* kOffered = "idle income: offering";

// Builds a UTC instant in the clock's ticks of 100 ns, at midnight unless a time of day is given.
Instant At(sys_days day, WallClock::Ticks sinceMidnight = WallClock::Ticks{0}) {
  return time_point_cast<WallClock::Ticks>(day) + sinceMidnight;
}

// A first-run record with just the fields that idle income depends on. A level earns level/60
// coins a second, and an empty lastTime stands for a player who has not been stamped yet.
GameData Record(int level, float banked, std::string lastTime) {
  GameData d = FirstRunRecord();
  d.buildAllLevelNum = level;
  d.time = banked;
  d.lastTime = std::move(lastTime);
  return d;
}

// Away for the given time: the stamp of a pause that long before the fake clock's now.
std::string StampBefore(WallClock::Ticks away) { return datestamp::Format(WallClock::NowUtc() - away); }

// Needs a booted game, as the instance is dereferenced unchecked.
OnHookIncome& Ticker() { return *OnHookIncome::instence; }

// Requests for the timed-reward panel.
long Offers(const LogCapture& log) {
  return std::count_if(log.lines().begin(), log.lines().end(),
                       [](const LogCapture::Line& l) { return l.text.starts_with(kOffered); });
}

// ---------------------------------------------------------------- stamps

TEST(DateStamp, IsANegativeTwentyCharacterNumberThatReadsBackToTheSameInstant) {
  struct Case {
    const char* what;
    Instant utc;
    seconds offset;
    const char* text;  // when the value is known
  };
  // At offset zero the number is the lowest 64-bit integer plus the ticks since year 1. New year
  // 2024 is 738,885 days or 638,396,640,000,000,000 ticks on, which gives -8584975396854775808.
  // The second row is half an hour before year 1 in UTC but 00:30 on its first day locally.
  const Case cases[] = {
      {"first instant", At(sys_days{year{1} / 1 / 1}), 0s, "-9223372036854775808"},
      {"year 1 local, before it in UTC", At(sys_days{year{1} / 1 / 1}) - 30min, 1h, nullptr},
      {"new year 2024", At(sys_days{year{2024} / 1 / 1}), 0s, "-8584975396854775808"},
      {"a summer afternoon far east", At(sys_days{year{2024} / 6 / 1}, 12h + 34min + 56s + WallClock::Ticks{1234567}),
       8h, nullptr},
      {"last tick of 9999", At(sys_days{year{9999} / 12 / 31}, 24h - WallClock::Ticks{1}), -5h, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedFakeWallClock clock(c.utc, c.offset);
    const std::string text = datestamp::Format(c.utc);
    // A minus sign and 19 digits.
    EXPECT_EQ(text.size(), 20u);
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(text.find_first_not_of("0123456789", 1), std::string::npos);
    if (c.text) {
      EXPECT_EQ(text, c.text);
    }
    std::optional<Instant> back = datestamp::Parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.utc);
  }
}

// Past April 2262 a nanosecond clock runs out of 64 bits; the stamps and the clock reading
// must not.
TEST(DateStamp, EveryRepresentableDateReadsBackUnchanged) {
  ScopedFakeWallClock clock(At(sys_days{year{2025} / 3 / 10}), 1h);
  for (int y = 1; y <= 9999; ++y) {
    // The year times 7919 ticks varies the fraction of a second, from 7,919 ticks in year 1 to
    // 79,182,081, just under eight seconds, in 9999. Mid-July keeps the one-hour offset away from
    // either end of the calendar.
    const Instant utc = At(sys_days{year{y} / 7 / 14}, 13h + 5min + WallClock::Ticks{y * 7919});
    const std::string text = datestamp::Format(utc);
    std::optional<Instant> back = datestamp::Parse(text);
    ASSERT_TRUE(back.has_value()) << y;
    ASSERT_EQ(*back, utc) << y;
    ASSERT_EQ(text.size(), 20u) << y;
  }
}

TEST(DateStamp, TheDeviceClockReadsDatesPast2262) {
  struct Case {
    const char* what;
    sys_seconds at;
  };
  // Signed 64-bit nanoseconds since 1970 end at 23:47:16.854775807 on 11 April 2262. With the
  // 999,999,999 ns added below, even the first row lies past that.
  const Case cases[] = {
      {"the last nanosecond second", sys_days{year{2262} / 4 / 11} + 23h + 47min + 16s},
      {"May 2262", sys_days{year{2262} / 5 / 1}},
      {"the year 9999", sys_days{year{9999} / 12 / 31} + 23h},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Instant read = WallClock::FromTimespec(c.at.time_since_epoch().count(), 999'999'999);
    // 999,999,999 ns are 9,999,999 whole ticks; the remaining 99 ns are dropped, not rounded up.
    EXPECT_EQ(read, time_point_cast<WallClock::Ticks>(c.at) + WallClock::Ticks{9'999'999});
    EXPECT_EQ(datestamp::Parse(datestamp::Format(read)), read);
  }
}

TEST(DateStamp, TextsThatAreNotStampsAreRejected) {
  // Two hours east, so the last hour of 9999 in UTC is already the year 10000 here.
  ScopedFakeWallClock clock(At(sys_days{year{2025} / 3 / 10}), 2h);
  // 23:00 UTC plus two hours is 01:00 on the first day of year 10000. Format still produces a text
  // for it, and Parse must refuse it.
  const std::string beyond = datestamp::Format(At(sys_days{year{9999} / 12 / 31}, 23h));
  // Two of the numbers lie just outside the signed 64-bit range, one above and one below. Two
  // others wrap a good stamp in a leading space or a trailing letter, so the whole text has to
  // match. The one starting with -46 has the right sign and length and is still no stamp.
  for (const std::string& text :
       {std::string(""), std::string("abc"), std::string("123"), std::string("-1"), std::string("9223372036854775808"),
        std::string("-9223372036854775809"), std::string(" -8584975396854775808"), std::string("-8584975396854775808x"),
        std::string("-4611686018427387904"), beyond}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(datestamp::Parse(text).has_value());
  }
}

// ---------------------------------------------------------------- the keeper

struct IdleIncome : ::testing::Test {
  // Declared before the game, so the fake time is in place while the game is built and stays until
  // after it is destroyed.
  ScopedFakeWallClock clock{SomeDay(), 1h};
  MiniGame game;
  LogCapture log;

  // Fetch it anew after a boot or a scene load, because the keeper is replaced then.
  OfflineTimeManager& Keeper() { return *OfflineTimeManager::Instance(); }
};

TEST_F(IdleIncome, TimeAwayIsTruncatedTowardsZeroAndSaturatesIn32Bits) {
  struct Case {
    const char* what;
    Instant stamp;
    Instant now;
    int hours, minutes, seconds;
  };
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  const Instant t = SomeDay();
  // 150 s is 2.5 minutes and gives 2, and set back it gives -2, not -3. A hundred years are
  // 3,155,673,600 s, above the 32-bit limit of 2,147,483,647, so only the seconds saturate. In the
  // last row the minutes, -5,258,962,080, are out of range too, while the hours still fit.
  const Case cases[] = {
      {"150 s", t, t + 150s, 0, 2, 150},
      {"just short of 151 s", t, t + 151s - WallClock::Ticks{1}, 0, 2, 150},
      {"clock set back 150 s", t, t - 150s, 0, -2, -150},
      {"a hundred years", t, At(sys_days{year{2125} / 3 / 10}, 12h), 876576, 52594560, kMax},
      {"clock set back to year 1", At(sys_days{year{9999} / 12 / 31}), At(sys_days{year{1} / 1 / 2}), -87649368, kMin,
       kMin},
  };
  game.Boot(Record(1, 0, ""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stamp is changed in the running record, so one boot serves all the cases.
    game.record().lastTime = datestamp::Format(c.stamp);
    WallClock::SetFakeNow(c.now);
    EXPECT_EQ(Keeper().GetOfflineTimeToInt(TimeType::Hour), c.hours);
    EXPECT_EQ(Keeper().GetOfflineTimeToInt(TimeType::Minute), c.minutes);
    EXPECT_EQ(Keeper().GetOfflineTimeToInt(TimeType::Second), c.seconds);
  }
}

// The device's own time zone for the life of a test.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Stays empty when TZ was not set, and the destructor then removes the variable instead of
    // setting it to something.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(IdleIncome, ADaylightSavingSwitchPaysTheRealTimeAway) {
  // Berlin: clocks go forward at 01:00 UTC on 2025-03-30 (02:00 becomes 03:00) and back at
  // 01:00 UTC on 2025-10-26. An hour away across either switch is an hour.
  ScopedTimeZone berlin("Europe/Berlin");
  const Instant spring = At(sys_days{year{2025} / 3 / 30}, 1h);
  const Instant autumn = At(sys_days{year{2025} / 10 / 26}, 1h);
  WallClock::SetFake(spring, WallClock::DeviceOffset);
  // Checks both sides of the switch first. Without the zone's data the offset would not change and
  // the test could pass without crossing anything.
  ASSERT_EQ(WallClock::UtcOffset(spring), 2h) << "no Europe/Berlin zone on this machine";
  ASSERT_EQ(WallClock::UtcOffset(spring - 1s), 1h);
  // Each absence starts 30 minutes before the switch and ends 30 minutes after it. By local clock
  // the spring one runs from 01:30 to 03:30, which looks like 120 minutes, and the autumn one from
  // 02:30 to 02:30, which looks like none. Both must count as 60.
  for (const Instant pausedAt : {spring - 30min, autumn - 30min}) {
    game.Boot(Record(1, 0, datestamp::Format(pausedAt)));
    WallClock::SetFakeNow(pausedAt + 60min);
    EXPECT_EQ(Keeper().GetOfflineTimeToInt(TimeType::Minute), 60);
    // A new run an hour after the pause: an hour's income at a coin a minute.
    game.Boot(Record(1, 0, datestamp::Format(pausedAt)));
    EXPECT_FLOAT_EQ(Ticker().num, 60);
  }
}

TEST_F(IdleIncome, ABadStampCountsAsNoStampYetAndIsReplaced) {
  for (const char* text : {"abc", "123", "-1", "99999999999999999999", "-8584975396854775808 "}) {
    SCOPED_TRACE(text);
    log.Clear();
    // Level 30 earns half a coin a second, so any time away misread from the text would show up in
    // the income.
    game.Boot(Record(30, 0, text));
    EXPECT_TRUE(log.ContainsError("not a date stamp"));
    EXPECT_EQ(Keeper().times, 0.0f);
    EXPECT_EQ(Ticker().num, 0.0f);
    // The bad text has been replaced in the file by a stamp of the fake clock's present.
    EXPECT_EQ(MiniGame::Saved().lastTime, datestamp::Format(SomeDay()));
    EXPECT_EQ(game.engine().callbackErrors(), 0);
  }
}

// ---------------------------------------------------------------- income at start and ticking

TEST_F(IdleIncome, TheTimeAwayIsOfferedAtStartAsCoins) {
  struct Case {
    const char* what;
    int level;
    float banked;
    std::optional<WallClock::Ticks> away;  // none: never stamped
    float offered;
    bool panel;
    bool ticks;
  };
  // The offer is the banked amount plus seconds away times level/60, held at 600. Level 10 for 600
  // s earns 100, and with 25 banked offers 125; level 30 for 1800 s would earn 900 and is cut to
  // 600. One second at level 30 gives 0 rather than 0.5, while two give the full 1.
  const Case cases[] = {
      {"level 1, a minute", 1, 0, 60s, 1, false, true},
      {"level 10, ten minutes and some banked", 10, 25, 10min, 125, true, true},
      {"level 30, half an hour: capped", 30, 0, 30min, 600, true, false},
      {"a second away counts for nothing", 30, 0, 1s, 0, false, true},
      {"two seconds do count", 30, 0, 2s, 1, false, true},
      {"clock set back", 10, 0, -1h, 0, false, true},
      {"first start: banked only", 10, 40, std::nullopt, 40, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    game.Boot(Record(c.level, c.banked, c.away ? StampBefore(*c.away) : ""));
    EXPECT_FLOAT_EQ(Ticker().num, c.offered);
    EXPECT_EQ(Offers(log), c.panel ? 1 : 0);
    EXPECT_EQ(MiniGame::Saved().lastTime.size(), 20u);
    // Ticks come once a second, so 3.5 s holds three of them with half a second to spare on either
    // side. The capped row must not move at all.
    game.Run(3.5f);
    const float expected = c.ticks ? c.offered + 3 * (static_cast<float>(c.level) / 60.0f) : c.offered;
    EXPECT_NEAR(Ticker().num, expected, 1e-4);
    // The income grown since the start must not cause another offer.
    EXPECT_EQ(Offers(log), c.panel ? 1 : 0);
  }
}

TEST_F(IdleIncome, APurchaseChangesTheIncreaseFromTheNextTickOn) {
  game.Boot(Record(6, 0, StampBefore(0s)));
  game.Run(2.5f);
  // Level 6 adds 0.1 a tick, and 2.5 s holds two ticks.
  ASSERT_NEAR(Ticker().timer, 0.2f, 1e-6);
  game.record().buildAllLevelNum = 12;
  Ticker().SetTimeCountNum();
  // What was already earned is not recalculated at the new level. The next second holds one tick
  // of 0.2, which brings the total to 0.4.
  EXPECT_NEAR(Ticker().timer, 0.2f, 1e-6);
  game.Run(1.0f);
  EXPECT_NEAR(Ticker().timer, 0.4f, 1e-6);
  EXPECT_NEAR(Ticker().num, 0.4f, 1e-6);
}

TEST_F(IdleIncome, TheTickerLivesThroughSceneLoadsAndStartsOncePerRun) {
  game.Boot(Record(60, 0, StampBefore(40s)));
  OnHookIncome* ticker = &Ticker();
  // By reference, not address: the new keeper may be made where the old one was.
  Ref<OfflineTimeManager> firstKeeper = &Keeper();
  game.Run(2.5f);
  const float before = ticker->timer;
  game.LoadGame();
  game.Run(2.0f);
  EXPECT_EQ(&Ticker(), ticker);
  // The load replaced the keeper, so the surviving ticker must not rely on the one it started
  // with.
  EXPECT_FALSE(firstKeeper);
  std::vector<OnHookIncome*> tickers;
  for (GameObject* root : game.engine().AllRoots()) root->GetComponentsInChildren(tickers, true);
  // Loading the scene again must not leave a second ticker behind, which would earn the same
  // seconds twice.
  EXPECT_EQ(tickers.size(), 1u);
  EXPECT_NEAR(ticker->timer, before + 2.0f, 1e-4);
  EXPECT_EQ(Offers(log), 1);
  EXPECT_EQ(game.engine().callbackErrors(), 0);
}

TEST_F(IdleIncome, TimeInTheBackgroundEarnsAtTheRunningRate) {
  struct Case {
    const char* what;
    int level;
    float banked;
    WallClock::Ticks away;
    float earned;  // by the time away
  };
  // The 600 limit applies to what is offered at start, not to the time in the background. The
  // first row ticks 3 coins, earns 600 more while away and must save 603.
  const Case cases[] = {
      {"ten minutes at a coin a second", 60, 0, 10min, 600},
      {"a second counts for nothing", 60, 0, 1s, 0},
      {"the cap at start holds the ticking still", 60, 600, 10min, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.Boot(Record(c.level, c.banked, StampBefore(0s)));
    game.Run(3.5f);
    const float before = Ticker().timer;
    game.engine().SetPaused(true);
    // The time away passes on the device clock between pause and resume; the engine takes no steps
    // meanwhile.
    WallClock::Advance(c.away);
    game.engine().SetPaused(false);
    EXPECT_FLOAT_EQ(Ticker().timer, before + c.earned);
    game.engine().Quit();
    EXPECT_FLOAT_EQ(MiniGame::Saved().time, c.banked + before + c.earned);
  }
}

// ---------------------------------------------------------------- banking

TEST_F(IdleIncome, EachPauseBanksOnlyWhatWasEarnedSinceTheLastOne) {
  game.Boot(Record(60, 0, StampBefore(0s)));
  game.Run(10.5f);
  const float earned = Ticker().timer;
  ASSERT_GT(earned, 9.0f);

  game.engine().SetPaused(true);
  GameData saved = MiniGame::Saved();
  EXPECT_FLOAT_EQ(saved.time, earned);
  // Running the engine does not move the fake device clock, so the stamp is still the starting
  // instant.
  EXPECT_EQ(saved.lastTime, datestamp::Format(SomeDay()));

  // Back after half a minute, which earns like half a minute of play, and straight away
  // out again.
  WallClock::Advance(30s);
  game.engine().SetPaused(false);
  EXPECT_EQ(Keeper().times, 30.0f);
  EXPECT_FLOAT_EQ(Ticker().timer, earned + 30);
  EXPECT_FLOAT_EQ(Ticker().num, earned + 30);
  game.engine().SetPaused(true);
  // The file holds the running total and not the sum of both pauses: with 10 coins at the first
  // pause it is 40 now, not 50.
  EXPECT_FLOAT_EQ(MiniGame::Saved().time, earned + 30);
  game.engine().SetPaused(false);

  game.Run(5.0f);
  EXPECT_NEAR(Ticker().num, Ticker().timer, 1e-4) << "banked income is not claimable twice";
  game.engine().Quit();
  const float kept = MiniGame::Saved().time;
  EXPECT_FLOAT_EQ(kept, Ticker().timer);

  // The next run offers what was kept and the minute since.
  WallClock::Advance(60s);
  game.Boot(MiniGame::Saved());
  // At level 60 the minute away is worth 60 coins, added once to what the quit had saved.
  EXPECT_FLOAT_EQ(Ticker().num, kept + 60);
}

TEST_F(IdleIncome, CollectedIncomeIsNotBankedAgain) {
  game.Boot(Record(60, 50, StampBefore(100s)));
  // 50 banked and 100 s at a coin a second.
  ASSERT_FLOAT_EQ(Ticker().num, 150);
  const int coins = game.record().coinNum + 150;
  // What collecting the timed reward does.
  game.record().coinNum = coins;
  // Zeroing the banked time covers the save, and MarkCollected covers what the ticker still
  // counts. Both come before SaveData, so the coins and the cleared income reach the file
  // together.
  game.record().time = 0;
  Ticker().MarkCollected();
  GameManager::gmInstence->SaveData();

  game.engine().SetPaused(true);
  EXPECT_EQ(MiniGame::Saved().time, 0.0f);
  game.engine().SetPaused(false);
  game.Run(3.5f);
  game.engine().Quit();
  GameData saved = MiniGame::Saved();
  // Only the three ticks after the collection are banked; the 150 already paid must not come back.
  EXPECT_NEAR(saved.time, 3.0f, 1e-4);
  EXPECT_EQ(saved.coinNum, coins);
}

}  // namespace
}  // namespace bistrova::testing
