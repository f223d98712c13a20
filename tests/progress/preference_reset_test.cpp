// A damaged preference file next to a good save: the game must start on the save's
// progress, never on the first-run values, and keep every preference it can still read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "upgrades/build_types.h"
#include "support/boot_support.h"
#include "platform/player_prefs.h"
#include "platform/prefs.h"
#include "support/save_test_support.h"
#include "skins/skin_controller.h"

namespace bistrova::testing_support {
namespace {

// A good file of a player on day 6: two tables bought, skin 4 won and chosen.
const char kGoodPrefs[] = R"({"version":1,"values":{"FinalPick":{"int":4},"Plane_0":{"text":"{\"unLockData\":[0,4]}"},)"
                          R"("newIn":{"int":1},"table0":{"int":2},"table1":{"int":1}}})";

// How the preference file is spoiled: given bytes, a good file that nobody has permission to read,
// or a non-empty folder standing at the file's path.
enum class Kind { Bytes, Mode000, FolderInTheWay };

struct BadPrefs {
  const char* name;
  Kind kind;
  std::string bytes;
  // The total build level of the item levels still readable in it: 3 when every key
  // but "newIn" is kept, 1 when none is (the first table is always there).
  int stored;
};

// Cuts out the first occurrence of the part; text that does not contain it comes back unchanged.
std::string Without(std::string text, const std::string& part) {
  const auto at = text.find(part);
  if (at != std::string::npos) text.erase(at, part.size());
  return text;
}

// Swaps the first occurrence only, and like Without hands back the text unchanged when there is no
// match.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

const std::string kGood = kGoodPrefs;
// The trailing comma belongs to the part, so that cutting it out of kGood leaves valid JSON and
// the missing key is the sole difference.
const std::string kNewIn = R"("newIn":{"int":1},)";

class PreferenceReset : public BootTest, public ::testing::WithParamInterface<BadPrefs> {
 public:
  static GameData Day6() {
    GameData d = FirstRunRecord();
    d.levelNum = 6;
    d.orderCount = 2;
    d.coinNum = 815;
    // Agrees with kGoodPrefs: table0 at 2 plus table1 at 1. A case that loses those keys must
    // therefore bring the total down to 1 even though the save says 3.
    d.buildAllLevelNum = 3;
    d.music = 1;
    d.isLine = true;
    return d;
  }
};

TEST_P(PreferenceReset, LeavesTheSavedProgressAsItWas) {
  const BadPrefs& c = GetParam();
  if (c.kind == Kind::Mode000 && ::geteuid() == 0)
    GTEST_SKIP() << "running as root, which reads a mode-000 file anyway; the folder case covers unreadable";
  WriteSave(Day6());
  const fs::path prefs = data() / "prefs.json";
  switch (c.kind) {
    case Kind::Bytes:
      std::ofstream(prefs, std::ios::binary) << c.bytes;
      break;
    case Kind::Mode000:
      std::ofstream(prefs, std::ios::binary) << kGood;
      fs::permissions(prefs, fs::perms::none);
      break;
    case Kind::FolderInTheWay:
      fs::create_directories(prefs / "junk");
      break;
  }

  Boot(Options());
  RunToGame();
  session().RunFor(1.0f);
  const GameData& held = *director().gameData;
  EXPECT_EQ(held.coinNum, 815);
  EXPECT_EQ(held.levelNum, 6);
  EXPECT_EQ(held.orderCount, 2);
  EXPECT_EQ(held.music, 1);
  const std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->coinNum, 815);
  EXPECT_EQ(saved->levelNum, 6);
  EXPECT_EQ(saved->orderCount, 2);
  // The save's total is the other record of the levels: a start that lost some of them
  // never lowers it, and gives the lost levels back to the items.
  EXPECT_EQ(held.buildAllLevelNum, 3);
  EXPECT_EQ(saved->buildAllLevelNum, 3);
  int levels = 0;
  for (std::string_view item : kBuildTypeNames) levels += PlayerPrefs::GetInt(std::string(item));
  EXPECT_EQ(levels, 3);
  EXPECT_EQ(saved->music, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("newIn"), 1);
  EXPECT_EQ(Prefs(prefs).GetInt("newIn"), 1) << "the flag is stored again";
  if (c.stored == 3) {
    EXPECT_EQ(PlayerPrefs::GetInt("table0"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("table1"), 1);
  }
  if (c.stored > 1) {
    EXPECT_EQ(PlayerPrefs::GetInt("FinalPick"), 4);
    EXPECT_EQ(SaveData::finalPick, 4);
    EXPECT_EQ(PlayerPrefs::GetString("Plane_0"), R"({"unLockData":[0,4]})");
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// Damage to the document as a whole, such as a cut, a wrong version or a root that is not an
// object, loses every entry and gives total 1. Damage within one entry costs only that entry, so
// the "newIn" cases keep 3. "BadUtf8" is the exception: the bad byte sits in one string, yet
// nothing is kept. "EmptyStore" is valid but holds no item levels, so it gives 1 as well.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PreferenceReset,
    ::testing::Values(
        BadPrefs{"Empty", Kind::Bytes, "", 1}, BadPrefs{"OneSpace", Kind::Bytes, " ", 1},
        BadPrefs{"NotJson", Kind::Bytes, "newIn=1", 1},
        BadPrefs{"CutShort", Kind::Bytes, kGood.substr(0, kGood.size() / 2), 1},
        BadPrefs{"CutBeforeTheLastBrace", Kind::Bytes, kGood.substr(0, kGood.size() - 1), 1},
        BadPrefs{"Nul", Kind::Bytes, std::string("\0\0\0\0", 4), 1}, BadPrefs{"ArrayRoot", Kind::Bytes, "[1,2]", 1},
        BadPrefs{"NoVersion", Kind::Bytes, Replace(kGood, R"("version":1,)", ""), 1},
        BadPrefs{"LaterVersion", Kind::Bytes, Replace(kGood, R"("version":1)", R"("version":2)"), 1},
        BadPrefs{"ValuesNotAnObject", Kind::Bytes, R"({"version":1,"values":[]})", 1},
        BadPrefs{"MissingNewIn", Kind::Bytes, Without(kGood, kNewIn), 3},
        BadPrefs{"EmptyStore", Kind::Bytes, R"({"version":1,"values":{}})", 1},
        BadPrefs{"NewInZero", Kind::Bytes, Replace(kGood, R"("newIn":{"int":1})", R"("newIn":{"int":0})"), 3},
        BadPrefs{"NewInAsText", Kind::Bytes, Replace(kGood, R"("newIn":{"int":1})", R"("newIn":{"text":"1"})"), 3},
        BadPrefs{"NewInFraction", Kind::Bytes, Replace(kGood, R"("newIn":{"int":1})", R"("newIn":{"int":1.5})"), 3},
        BadPrefs{"NewInHuge", Kind::Bytes, Replace(kGood, R"("newIn":{"int":1})", R"("newIn":{"int":4294967296})"), 3},
        BadPrefs{"NewInBare", Kind::Bytes, Replace(kGood, R"("newIn":{"int":1})", R"("newIn":1)"), 3},
        BadPrefs{"NewInBothTypes", Kind::Bytes,
                 Replace(kGood, R"("newIn":{"int":1})", R"("newIn":{"int":1,"text":"x"})"), 3},
        BadPrefs{"TableAsText", Kind::Bytes, Replace(kGood, R"("table1":{"int":1})", R"("table1":{"text":1})"), 2},
        BadPrefs{"BadUtf8", Kind::Bytes, Replace(kGood, R"(unLockData)", "unLock\xff"), 1},
        BadPrefs{"Mode000", Kind::Mode000, "", 1}, BadPrefs{"FolderInTheWay", Kind::FolderInTheWay, "", 1}),
    CaseName{});

}  // namespace
}  // namespace bistrova::testing_support
