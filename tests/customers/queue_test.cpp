// Who stands in the queue: drawn afresh on a first run, moved up one place after every
// settled order, kept through a restart by the save file, and rebuilt safely from a bad one.
#include <algorithm>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "queue_support.h"

namespace bistrova::testing_support {
namespace {

void ExpectDistinct(const std::vector<int>& models) {
  EXPECT_EQ(std::set<int>(models.begin(), models.end()).size(), models.size()) << ::testing::PrintToString(models);
  for (int m : models) {
    EXPECT_GE(m, 0);
    EXPECT_LT(m, 6);
  }
}

// The served customer has gone, the rest moved up, one newcomer who is not already waiting.
void ExpectMovedUp(const std::vector<int>& before, const std::vector<int>& after) {
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 3), std::vector<int>(before.begin() + 1, before.end()));
  ExpectDistinct(after);
}

TEST_F(QueueTest, AFirstRunQueuesFourDifferentCustomersOfTheSix) {
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SessionOptions o = Options();
    o.seed = seed;
    Boot(o, {}, 1);
    RunToGame();
    const std::vector<int> shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    ExpectDistinct(shown);
    EXPECT_EQ(director().gameData->lineUpMark, shown);
    ExpectWaitingQueue();
    EXPECT_EQ(engine().callbackErrors(), 0);
    seen.insert(shown.begin(), shown.end());
  }
  EXPECT_EQ(seen.size(), 6u) << "every model turns up";
}

TEST_F(QueueTest, EachSettledOrderSendsTheFrontCustomerAwayAndTheRestMoveUp) {
  Boot(Options(), {}, 1);
  RunToGame();
  std::set<int> newcomers;
  for (int order = 0; order < 10; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    const std::vector<int> before = Shown();
    SettleOrder();
    director().SetAnima();
    session().RunFor(1.5f);
    ReloadGame();
    const std::vector<int> after = Shown();
    ExpectMovedUp(before, after);
    EXPECT_EQ(director().gameData->lineUpMark, after);
    ExpectWaitingQueue();
    newcomers.insert(after.back());
  }
  EXPECT_GE(newcomers.size(), 2u) << "the newcomer is drawn, not fixed";
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(QueueTest, TheQueueComesBackAfterARestartFromTheSaveFile) {
  Boot(Options());
  RunToGame();
  const std::vector<int> before = Shown();
  SettleOrder();
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->isLine);
  EXPECT_EQ(saved->lineUpMark, before);

  // The app is started again: loading scene, then the game.
  Boot(Options());
  RunToGame();
  ExpectMovedUp(before, Shown());
  ExpectWaitingQueue();
  EXPECT_EQ(engine().callbackErrors(), 0);
}

struct BadQueue {
  const char* name;
  std::vector<int> saved;
  std::vector<int> keptInFront;  // who is still waiting, at the front
  int dropped;                   // entries reported and left out
};
void PrintTo(const BadQueue& c, std::ostream* os) { *os << c.name; }

class BadSavedQueueTest : public QueueTest, public ::testing::WithParamInterface<BadQueue> {};

TEST_P(BadSavedQueueTest, BuildsAFullQueueOfRealCustomers) {
  const BadQueue& c = GetParam();
  GameData record = GameData::Packaged();
  record.isLine = true;
  record.lineUpMark = c.saved;
  WriteSave(record);
  LogCapture log;
  Boot(
      Options(), [](Engine& e) { e.prefs().SetInt("newIn", 1); }, 1);
  RunToGame();

  const std::vector<int> shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  ExpectDistinct(shown);
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + static_cast<long>(c.keptInFront.size())), c.keptInFront);
  ExpectWaitingQueue();
  int reported = 0;
  for (const auto& line : log.lines())
    if (line.level == LogLevel::Error && line.text.find("saved customer queue entry") != std::string::npos) ++reported;
  EXPECT_EQ(reported, c.dropped);
  // The save reader already refuses a queue of unknown, repeated or too many customers.
  EXPECT_EQ(log.ContainsError("\"lineUpMark\""), !c.saved.empty());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, BadSavedQueueTest,
                         ::testing::Values(BadQueue{"Empty", {}, {}, 0},
                                           BadQueue{"OutOfRangeAndRepeated", {2, 9, 3, 3, -1}, {}, 0},
                                           BadQueue{"TooLong", {0, 1, 2, 3, 4, 5}, {}, 0}),
                         CaseName{});

}  // namespace
}  // namespace bistrova::testing_support
