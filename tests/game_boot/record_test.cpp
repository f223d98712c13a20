// The record across the boot: first-run initialisation behind the "newIn" preference, the
// per-order reset, and the save and load lines at the moments they happen.
#include <optional>
#include <string>
#include <vector>

#include "support/boot_support.h"
#include "platform/prefs.h"

namespace bistrova::testing_support {
namespace {

struct FirstRunCase {
  const char* name;
  bool prefDone;                 // "newIn" already 1
  std::optional<GameData> file;  // save file present
  int coins, level, orders, music;
  bool firstDay;
};

GameData Played() {
  GameData d = GameData::Packaged();
  d.coinNum = 750;
  d.levelNum = 3;
  d.orderCount = 2;
  d.music = 1;
  d.sound = 1;
  d.buildAllLevelNum = 6;
  d.eachPart = {3, 2, 1};
  d.count = 3;
  d.foodName = {"stale"};
  return d;
}

class FirstRun : public BootTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, InitialisationFollowsThePreferenceAndResetsTheOrderFields) {
  const FirstRunCase& c = GetParam();
  if (c.file) WriteSave(*c.file);
  Boot(Options(), [&](Engine& e) {
    if (c.prefDone) e.prefs().SetInt("newIn", 1);
  });
  RunToGame();

  const GameData& record = *director().gameData;
  EXPECT_EQ(&record, &GameData::Shared());
  EXPECT_EQ(record.coinNum, c.coins);
  EXPECT_EQ(record.levelNum, c.level);
  EXPECT_EQ(record.orderCount, c.orders);
  EXPECT_EQ(record.music, c.music);
  EXPECT_EQ(director().isFirstDay, c.firstDay);
  // Whatever the file held, a new order starts from nothing.
  EXPECT_EQ(record.count, 0);
  EXPECT_EQ(record.eachPart, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(record.foodName, std::vector<std::string>(kFoodsTypeNames.begin(), kFoodsTypeNames.end()));

  EXPECT_EQ(engine().prefs().GetInt("newIn"), 1);
  EXPECT_EQ(Prefs(engine().prefs().file()).GetInt("newIn"), 1) << "the preference must be on disk";
  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved) << "the game scene start writes the save file";
  EXPECT_EQ(saved->coinNum, c.coins);
  EXPECT_EQ(saved->levelNum, c.level);
  EXPECT_EQ(saved->eachPart, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(saved->foodCountNum, record.foodCountNum);
}

INSTANTIATE_TEST_SUITE_P(Boot, FirstRun,
                         ::testing::Values(FirstRunCase{"NoFileNoPreference", false, std::nullopt, 0, 1, 0, 0, true},
                                           // A save that reads means no first run, whatever became of the preference.
                                           FirstRunCase{"FileWithoutPreference", false, Played(), 750, 3, 2, 1, false},
                                           FirstRunCase{"FileAndPreference", true, Played(), 750, 3, 2, 1, false},
                                           // A lost file keeps the packaged values.
                                           FirstRunCase{"PreferenceWithoutFile", true, std::nullopt, 0, 1, 0, 0, true}),
                         CaseName{});

std::vector<std::string> SaveLoadLines(const LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines())
    if (line.text == "存档成功" || line.text == "读档成功") out.push_back(line.text);
  return out;
}

TEST_F(BootTest, SaveAndLoadLinesComeAtTheirMoments) {
  using Lines = std::vector<std::string>;
  {
    LogCapture log;
    Boot(Options());
    EXPECT_EQ(SaveLoadLines(log), Lines{}) << "no file: the loading scene reads nothing";
    EXPECT_FALSE(fs::exists(saveFile())) << "the loading scene writes nothing";
    RunToGame();
    // Initialisation saves, the offline keeper's measurement saves twice, then the drawn
    // order is saved.
    EXPECT_EQ(SaveLoadLines(log), (Lines{"存档成功", "存档成功", "存档成功", "存档成功"}));
  }
  {
    LogCapture log;
    Boot(Options());
    EXPECT_EQ(SaveLoadLines(log), Lines{"读档成功"});
    RunToGame();
    EXPECT_EQ(SaveLoadLines(log), (Lines{"读档成功", "读档成功", "存档成功", "存档成功", "存档成功", "存档成功"}));
  }
}

TEST_F(BootTest, StageScoresLandInTheirSlotsAndStrayStagesAreRefused) {
  Boot(Options(), {}, 1);
  RunToGame();
  LogCapture log;
  director().EachPartJudge(0, 3);
  director().EachPartJudge(2, 1);
  director().EachPartJudge(2, 2);  // a later score replaces the earlier one
  director().EachPartJudge(3, 3);
  director().EachPartJudge(-1, 3);
  EXPECT_EQ(director().gameData->eachPart, (std::vector<int>{3, 0, 2}));
  EXPECT_TRUE(log.ContainsError("no stage 3"));
  EXPECT_TRUE(log.ContainsError("no stage -1"));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
