// A checked-in replay of a whole day (four orders from a fresh start) stands for the whole
// game: played again it must settle the same orders and leave the same save and preference
// bytes. A change that plays the same touches differently fails here; if the change is
// meant, raise kGameVersion (app/runner/replay/replay_file.h) and record the day again:
//   build/release/bistrova --headless --data-dir D --seed 11 --lang en_US --autoplay 4
//     --record tests/replay/data/full_day.bsr > tests/replay/data/full_day.lines
// (D a new folder), then copy D's game_SaveData/Bistrova.text and prefs.json beside it as
// full_day.save and full_day.prefs.
#include "replay/replay_support.h"

namespace bistrova::testing_support {
namespace {

fs::path DataFolder() { return fs::path(BISTROVA_WITH_XVFB).parent_path().parent_path() / "tests" / "replay" / "data"; }

TEST_F(BinaryTest, ACheckedInDayReplaysToItsOrderLinesSaveAndPreferences) {
  const fs::path replayed = root() / "replayed";
  const Ran r =
      Run({"--headless", "--data-dir", replayed.string(), "--replay", (DataFolder() / "full_day.bsr").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Slurp(DataFolder() / "full_day.lines"));
  EXPECT_NE(r.out.find("order 4: day 2 slot 4"), std::string::npos) << r.out;
  EXPECT_EQ(Slurp(Save(replayed)), Slurp(DataFolder() / "full_day.save"));
  EXPECT_EQ(Slurp(PrefsFile(replayed)), Slurp(DataFolder() / "full_day.prefs"));
}

}  // namespace
}  // namespace bistrova::testing_support
