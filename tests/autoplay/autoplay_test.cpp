// The autoplay bot plays whole orders of a new game through the real scenes, touching the
// screen like a player: the end-to-end test of the order loop, judged by what the bot
// printed, the save file and the engine's error count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/runner/autoplay.h"
#include "upgrades/date_stamp.h"
#include "support/boot_support.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "support/save_test_support.h"

namespace bistrova::testing_support {
namespace {

struct Line {
  int order, day, slot, grade, paid, coins;
};

std::vector<Line> ParseLines(const std::vector<std::string>& lines) {
  static const std::regex form(R"(order (\d+): day (\d+) slot (\d+) grade (\d+) paid (\d+) coins (\d+))");
  std::vector<Line> out;
  for (const std::string& l : lines) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, form)) << "not a progress line: " << l;
    if (m.size() == 7)
      out.push_back(
          {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])});
  }
  return out;
}

// The coins a settlement of this grade may pay.
void ExpectPaymentFits(const Line& l, bool tripled) {
  static const int low[] = {10, 60, 90, 140};
  static const int high[] = {59, 99, 139, 199};
  ASSERT_GE(l.grade, 0);
  ASSERT_LE(l.grade, 3);
  const int k = tripled ? 3 : 1;
  if (tripled) {
    EXPECT_EQ(l.paid % 3, 0) << "order " << l.order;
  }
  EXPECT_GE(l.paid, k * low[l.grade]) << "order " << l.order;
  EXPECT_LE(l.paid, k * high[l.grade]) << "order " << l.order;
}

class AutoplayGame : public BootTest {
 public:
  // Plays until the bot is done or stuck; the printed lines are kept in printed.
  void PlayOut(Autoplay& player, double maxSeconds) {
    while (!player.done() && !player.stuck() && engine().time() < maxSeconds) {
      player.Tick(engine());
      session().Step();
    }
    session().Quit();
  }
  AutoplayOptions Bot(int orders) {
    AutoplayOptions bot;
    bot.orders = orders;
    bot.seed = 5;
    bot.report = [this](const std::string& line) { printed.push_back(line); };
    return bot;
  }
  std::vector<std::string> printed;

  long Plays(const char* clip) {
    auto plays = engine().GetModule<AudioModule>()->recording()->Plays();
    return std::count_if(plays.begin(), plays.end(), [&](const AudioCall& c) { return c.clip == clip; });
  }
};

struct Skill {
  const char* name;
  double mistakeChance;
  int grade;      // every order's grade
  long removals;  // wrong ingredients put down and taken off again
};

class ThreeOrders : public AutoplayGame, public ::testing::WithParamInterface<Skill> {};

TEST_P(ThreeOrders, OfANewGameEndInTheSaveFile) {
  const Skill& c = GetParam();
  SessionOptions options = Options();
  options.seed = 11;
  Boot(options);
  AutoplayOptions bot = Bot(3);
  bot.mistakeChance = c.mistakeChance;
  Autoplay player(bot);
  PlayOut(player, 400);
  ASSERT_TRUE(player.done()) << (player.stuck() ? printed.back() : "out of time");

  const std::vector<Line> lines = ParseLines(printed);
  ASSERT_EQ(lines.size(), 3u);
  int coins = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    EXPECT_EQ(l.order, static_cast<int>(i) + 1);
    EXPECT_EQ(l.day, 1);
    EXPECT_EQ(l.slot, static_cast<int>(i) + 1);
    EXPECT_EQ(l.grade, c.grade) << "order " << l.order;
    // Every third order is taken through the rewarded advert, which triples the payment.
    const bool tripled = l.order == 3;
    EXPECT_EQ(player.orders()[i].rewarded, tripled);
    ExpectPaymentFits(l, tripled);
    coins += l.paid;
    EXPECT_EQ(l.coins, coins);
  }
  EXPECT_EQ(Plays("warnClip"), c.removals);
  EXPECT_EQ(Plays("destroyClip"), c.removals);

  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->orderCount, 3);
  EXPECT_EQ(saved->levelNum, 1);
  EXPECT_EQ(saved->coinNum, coins);
  EXPECT_TRUE(saved->isLine);
  const std::set<int> queue(saved->lineUpMark.begin(), saved->lineUpMark.end());
  EXPECT_EQ(saved->lineUpMark.size(), 4u);
  EXPECT_EQ(queue.size(), 4u) << "four different customers wait";
  EXPECT_THAT(saved->lineUpMark, ::testing::Each(::testing::AllOf(::testing::Ge(0), ::testing::Le(5))));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// A steady hand scores every stage in full. A slipping one takes every wrong piece off
// again (stage one still full) but closes the slider short (stage three 2 of 3).
INSTANTIATE_TEST_SUITE_P(Bot, ThreeOrders, ::testing::Values(Skill{"steady", 0.0, 3, 0}, Skill{"slipping", 1.0, 2, 3}),
                         CaseName{});

TEST_F(AutoplayGame, TheTimeAwayRewardIsCollectedBeforeTheOrder) {
  using namespace std::chrono_literals;
  ScopedFakeWallClock clock{std::chrono::sys_days{std::chrono::year{2025} / std::chrono::March / 10} + 12h};
  // A returning player whose first table earned a coin a minute for the 45 minutes away.
  GameData saved = FirstRunRecord();
  saved.orderCount = 1;
  saved.coinNum = 1000;
  saved.buildAllLevelNum = 1;
  saved.lastTime = datestamp::Format(WallClock::NowUtc() - 45min);
  WriteSave(saved);
  Boot(Options(), [](Engine&) { PlayerPrefs::SetInt("newIn", 1); });
  Autoplay player(Bot(1));
  PlayOut(player, 100);
  ASSERT_TRUE(player.done()) << (printed.empty() ? "nothing printed" : printed.back());

  const std::vector<Line> lines = ParseLines(printed);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].slot, 2);
  EXPECT_EQ(lines[0].coins - lines[0].paid, 1000 + 45) << "the time away paid before the order";
  std::optional<GameData> after = ReadSave();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->coinNum, lines[0].coins);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(AutoplayGame, ABotThatCannotGoOnSaysWhereAndStops) {
  // No scene ever comes up: the bot waits for the game until its patience runs out.
  SessionOptions options = Options();
  options.loadFirstScene = false;
  GameSession idle(options);
  Autoplay player(Bot(1));
  while (!player.stuck() && idle.engine().time() < 60) {
    player.Tick(idle.engine());
    idle.Step();
  }
  ASSERT_TRUE(player.stuck());
  EXPECT_FALSE(player.done());
  EXPECT_NEAR(idle.engine().time(), 30.0, 0.1);
  EXPECT_EQ(player.stuckStep(), "order 1: main screen");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_THAT(printed[0], ::testing::HasSubstr("stuck for 30 s"));
  EXPECT_THAT(printed[0], ::testing::HasSubstr("order 1: main screen"));
  EXPECT_THAT(printed[0], ::testing::HasSubstr("the game scene"));
  // Once stopped it touches nothing more.
  idle.Step();
  player.Tick(idle.engine());
  EXPECT_EQ(idle.engine().GetModule<Input>()->pendingEvents(), 0u);
}

TEST_F(AutoplayGame, TheBinaryPlaysTwoOrdersAndPrintsOneLineEach) {
  const std::string command = std::string(BISTROVA_BINARY) + " --headless --data-dir '" + data().string() +
                              "' --seed 7 --autoplay 2 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    printed.push_back(line);
  }
  const int status = ::pclose(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::vector<Line> lines = ParseLines(printed);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].order, 1);
  EXPECT_EQ(lines[1].order, 2);
  EXPECT_EQ(lines[1].slot, 2);
  EXPECT_EQ(lines[1].coins, lines[0].paid + lines[1].paid);

  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->orderCount, 2);
  EXPECT_EQ(saved->coinNum, lines[1].coins);
}

}  // namespace
}  // namespace bistrova::testing_support
