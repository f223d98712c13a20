// A save with the largest 32-bit value in every integer: orders still play, counters stop
// at the top instead of wrapping (the sanitizer build aborts on any overflow), and the
// coins never go negative.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/runner/autoplay.h"
#include "core/save_format.h"
#include "support/boot_support.h"
#include "platform/player_prefs.h"
#include "support/save_test_support.h"

namespace bistrova::testing_support {
namespace {

// The save is built as text instead of through WriteSave, so out-of-range numbers reach the loader
// exactly as a file would hold them. Five orders then give each counter several chances to step
// past INT_MAX.
TEST_F(BootTest, TheLargestIntegerInEveryFieldPlaysOrdersWithoutWrapping) {
  // 2147483647 is INT_MAX, so adding even 1 to any of these is signed overflow. For orderCount it
  // is also far outside the 1 to 4 range checked at the end.
  std::string json = R"({"orderCount":2147483647,"levelNum":2147483647,"coinNum":2147483647,)"
                     R"("plateNum":2147483647,"foodCountNum":[2147483647],"newIn":false,"foodName":[],)"
                     R"("count":2147483647,"eachPart":[2147483647,2147483647,2147483647],)"
                     R"("setLanguageNum":2147483647,"isSetLanguage":true,"isLine":true,)"
                     R"("lineUpMark":[2147483647],"time":0.0,"lastTime":"","music":2147483647,)"
                     R"("sound":2147483647,"buildAllLevelNum":2147483647})";
  fs::create_directories(saveFile().parent_path());
  std::ofstream(saveFile(), std::ios::binary) << save_format::Frame(json);
  Boot(Options(), [](Engine&) { PlayerPrefs::SetInt("newIn", 1); });

  std::vector<std::string> printed;
  AutoplayOptions bot;
  bot.orders = 5;
  bot.seed = 5;
  bot.report = [&](const std::string& line) { printed.push_back(line); };
  Autoplay player(bot);
  // A run that neither finishes nor reports itself stuck ends at 600 seconds of engine time, and
  // the assertion after the loop then fails.
  while (!player.done() && !player.stuck() && engine().time() < 600) {
    player.Tick(engine());
    session().Step();
  }
  ASSERT_TRUE(player.done()) << "the bot did not finish: " << player.stuckStep();
  session().Quit();

  // The coins start at the top, so every payment must leave them exactly there. A wrap would show
  // as a negative number, since INT_MAX + 1 becomes -2147483648 in 32 bits.
  for (const AutoplayOrder& o : player.orders()) {
    EXPECT_GE(o.coinNum, 0) << "order " << o.number;
    EXPECT_GE(o.paid, 0) << "order " << o.number;
    EXPECT_EQ(o.coinNum, INT_MAX) << "order " << o.number;
  }
  const std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->coinNum, INT_MAX);
  EXPECT_EQ(saved->levelNum, INT_MAX);
  EXPECT_GE(saved->orderCount, 1);
  EXPECT_LE(saved->orderCount, 4);
  EXPECT_GE(saved->buildAllLevelNum, 0);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
