// A save with one bad value: that field keeps the value it had, every other field loads,
// one error line says which field and why, and the file's bytes are kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/base_utils.h"
#include "core/save_format.h"
#include "platform/log.h"
#include "support/save_test_support.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;
using testing_support::FirstRunRecord;
using testing_support::Slurp;
using testing_support::Spit;

// One row of the table: a member of the save, the value that replaces it, and the words its error
// line must contain. The value is raw JSON, so a string needs its own quotes inside the literal.
struct BadField {
  const char* key;
  const char* value;   // JSON text put in place of the saved value
  const char* reason;  // part of the error line
};

// In memory before the load: differs from Played() in every field.
GameData Prior() {
  // Fields not assigned here, such as isLine and music, come from FirstRunRecord(). They must go
  // on differing there from Played(), or a field wrongly loaded and a field kept would look the
  // same.
  GameData d = FirstRunRecord();
  d.orderCount = 1;
  d.levelNum = 2;
  d.coinNum = 321;
  d.plateNum = 2;
  d.foodCountNum = {0, 1};
  d.newIn = false;
  d.count = 0;
  d.eachPart = {0, 0, 0};
  d.setLanguageNum = 2;
  d.time = 1.5f;
  d.lastTime = "638000000000000000";
  return d;
}

// Each value lies inside the limits the table below tests, for example plateNum 4 in 2 to 5 and
// foodCountNum up to 26, so the replaced member is the only bad one in a file.
GameData Played() {
  GameData d = FirstRunRecord();
  d.orderCount = 3;
  d.levelNum = 6;
  d.coinNum = 3354;
  d.plateNum = 4;
  d.foodCountNum = {7, 26, 3, 18};
  d.newIn = true;
  d.foodName.pop_back();
  d.count = 2;
  d.eachPart = {3, 2, 1};
  d.setLanguageNum = 1;
  d.isSetLanguage = true;
  d.isLine = true;
  d.lineUpMark = {5, 2, 0, 4};
  d.time = 42.25f;
  d.lastTime = "638412345678901234";
  d.music = 1;
  d.sound = 1;
  d.buildAllLevelNum = 9;
  return d;
}

// Played() with the one field as Prior() has it.
GameData Expected(const std::string& key) {
  // Mixes the two records as JSON, which lets a field be picked by its name at run time. For
  // "coinNum" the result has Prior()'s 321 coins and Played()'s level 6, and so on for the rest.
  // Reading it back through save_format gives the record the same conversions as a real load.
  const nlohmann::json prior = nlohmann::json::parse(save_format::ToJson(Prior()));
  nlohmann::ordered_json mixed = nlohmann::ordered_json::parse(save_format::ToJson(Played()));
  mixed[key] = prior[key];
  GameData d;
  EXPECT_TRUE(save_format::Read(save_format::Frame(mixed.dump()), d).ok);
  return d;
}

class FieldFallback : public ::testing::TestWithParam<BadField> {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  void TearDown() override { Log::SetStderr(true); }
  testing_support::TempDataDir dir_;
};

// Replaces one member of a good save, loads the file over Prior(), and checks the record, the
// error line and the copy kept aside.
TEST_P(FieldFallback, OnlyThatFieldKeepsItsValue) {
  const BadField& c = GetParam();
  nlohmann::ordered_json saved = nlohmann::ordered_json::parse(save_format::ToJson(Played()));
  // Without this a misspelt key in the table would go on, as operator[] on a non-const object adds
  // a missing member as null.
  ASSERT_TRUE(saved.contains(c.key));
  std::string text = saved.dump();
  // Spliced in as text: some values (1e39) are not representable on the way through a parser.
  const std::string member = "\"" + std::string(c.key) + "\":" + saved[c.key].dump();
  // dump() without an indent puts no spaces around the colon, so the member built the same way
  // matches exactly: "coinNum":3354 is found and becomes "coinNum":-1.
  const auto at = text.find(member);
  ASSERT_NE(at, std::string::npos) << member;
  text.replace(at, member.size(), "\"" + std::string(c.key) + "\":" + c.value);
  // Framed after the splice, so the framing fits the changed text and the value is the only thing
  // wrong. No digest is written beside the file, so the load has only its contents to judge by.
  const std::string bytes = save_format::Frame(text);
  const fs::path path = BaseUtils::gameDataTotalPath();
  Spit(path, bytes);

  LogCapture log;
  GameData d = Prior();
  BaseUtils::LoadGameData(d);
  EXPECT_EQ(d, Expected(c.key));

  // Error lines about keeping the player's bytes are left out; what remains must be the single
  // line about the field.
  std::vector<std::string> errors;
  for (const auto& line : log.lines())
    if (line.level == LogLevel::Error && line.text.find("moved aside") == std::string::npos &&
        line.text.find("kept a copy") == std::string::npos)
      errors.push_back(line.text);
  // The message is built only when the size is not 1, so a list that is not empty has at least two
  // entries and errors[1] exists.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error line" : errors[1]);
  EXPECT_NE(errors[0].find("\"" + std::string(c.key) + "\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  // A row with another reason must not blame the range: lastTime given 1e400 is refused for being
  // a number where a string belongs, however large it is.
  if (std::string(c.reason).find("32-bit") == std::string::npos) {
    EXPECT_EQ(errors[0].find("32-bit"), std::string::npos) << "only for a number too big for 32 bits: " << errors[0];
  }

  // The player's bytes are kept aside, once, and the save itself stays readable.
  int copies = 0;
  for (const auto& e : fs::directory_iterator(BaseUtils::gameDataPath())) {
    const std::string name = e.path().filename().string();
    // rfind() with position 0 can match only at the start of the name, so this is a prefix test.
    if (name.rfind("Bistrova.text.bad-", 0) != 0) continue;
    ++copies;
    EXPECT_EQ(Slurp(e.path()), bytes);
  }
  EXPECT_EQ(copies, 1);
  // Starts from Prior() again because a refused field keeps whatever the record held before the
  // load.
  GameData again = Prior();
  BaseUtils::LoadGameData(again);
  EXPECT_EQ(again, d);
}

// Limits are tried from just outside: plateNum 1 and 6 for 2 to 5, and 2147483648, one above the
// largest 32-bit integer. For time, 1e39 fits a double but not a float, whose largest value is
// about 3.4e38, while 1e400 is too big even for a double.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldFallback,
    ::testing::Values(
        BadField{"orderCount", "5", "outside 0 to 4"}, BadField{"orderCount", "-1", "outside 0 to 4"},
        BadField{"orderCount", "\"1\"", "expected an integer, found a string"},
        BadField{"orderCount", "1.5", "the fractional number 1.5"}, BadField{"levelNum", "0", "below 1"},
        BadField{"levelNum", "true", "found true"}, BadField{"coinNum", "-1", "below 0"},
        BadField{"coinNum", "\"100\"", "expected an integer, found a string"},
        BadField{"plateNum", "1", "outside 2 to 5"}, BadField{"plateNum", "6", "outside 2 to 5"},
        BadField{"plateNum", "null", "found null"},
        BadField{"foodCountNum", "[27]", "element 0: 27 is outside 0 to 26"},
        BadField{"foodCountNum", "[4,-1]", "element 1: -1 is outside 0 to 26"},
        BadField{"foodCountNum", "[4,4]", "element 1: 4 is listed twice"},
        BadField{"foodCountNum", "[0,1,2,3,4,5]", "6 elements, at most 5"},
        BadField{"foodCountNum", "3", "expected an array"},
        BadField{"foodCountNum", "[1,\"2\"]", "element 1: expected an integer, found a string"},
        BadField{"newIn", "0", "expected true or false, found the integer 0"},
        BadField{"foodName", "[\"apple\",3]", "element 1: expected a string"}, BadField{"count", "4", "outside 0 to 3"},
        BadField{"count", "-1", "outside 0 to 3"}, BadField{"eachPart", "[0,0]", "2 elements, expected 3"},
        BadField{"eachPart", "[0,0,0,0]", "4 elements, expected 3"},
        BadField{"eachPart", "[0,4,0]", "element 1: 4 is outside 0 to 3"},
        BadField{"eachPart", "[0,0.5,0]", "element 1: expected an integer, found the fractional number 0.5"},
        BadField{"setLanguageNum", "3", "outside 0 to 2"}, BadField{"setLanguageNum", "-1", "outside 0 to 2"},
        BadField{"isSetLanguage", "\"true\"", "expected true or false, found a string"},
        BadField{"isLine", "1", "expected true or false, found the integer 1"},
        BadField{"lineUpMark", "[6]", "element 0: 6 is outside 0 to 5"},
        BadField{"lineUpMark", "[2,2]", "element 1: 2 is listed twice"},
        BadField{"lineUpMark", "[0,1,2,3,4]", "5 elements, at most 4"}, BadField{"time", "-1.0", "below 0"},
        BadField{"time", "\"0.5\"", "expected a number, found a string"},
        BadField{"time", "1e39", "beyond the 32-bit float range"},
        // Beyond even a double: still only the member holding it.
        BadField{"time", "1e400", "found 1e400, beyond the 32-bit float range"},
        BadField{"coinNum", "-1e400", "found -1e400, outside the 32-bit range"},
        BadField{"eachPart", "[0,1e400,0]", "element 1: found 1e400, outside the 32-bit range"},
        BadField{"lastTime", "1e400", "expected a string, found the number 1e400"},
        BadField{"lastTime", "null", "found null"}, BadField{"lastTime", "5", "expected a string, found the integer 5"},
        BadField{"music", "5", "0 or 1"}, BadField{"music", "-1", "0 or 1"}, BadField{"sound", "2", "0 or 1"},
        BadField{"buildAllLevelNum", "-1", "below 0"},
        BadField{"buildAllLevelNum", "2147483648", "outside the 32-bit range"}),
    [](const ::testing::TestParamInfo<BadField>& row) {
      // Test names must be unique and keys repeat, so the row's index is added: the four
      // orderCount rows become orderCount_0 to orderCount_3.
      return std::string(row.param.key) + "_" + std::to_string(row.index);
    });

// Several bad fields in one file must not hide each other or stop the good ones. There is no
// fixture here, so the test sets up the log and the data folder itself.
TEST(FieldFallbackMany, EveryBadFieldIsNamedAndTheGoodOnesLoad) {
  Log::SetStderr(false);
  testing_support::TempDataDir dir;
  // The mistyped flag of the old report, with a bad language and queue beside it.
  nlohmann::ordered_json saved = nlohmann::ordered_json::parse(save_format::ToJson(Played()));
  saved["newIn"] = 0;
  saved["setLanguageNum"] = 9;
  // Becomes the array [1,9]. The 1 is valid but 9 is above 5, and one bad element refuses the
  // whole list, so the queue stays as in Prior().
  saved["lineUpMark"] = {1, 9};
  Spit(BaseUtils::gameDataTotalPath(), save_format::Frame(saved.dump()));
  LogCapture log;
  GameData d = Prior();
  BaseUtils::LoadGameData(d);
  EXPECT_EQ(d.coinNum, 3354);
  EXPECT_EQ(d.levelNum, 6);
  EXPECT_EQ(d.newIn, Prior().newIn);
  EXPECT_EQ(d.setLanguageNum, Prior().setLanguageNum);
  EXPECT_EQ(d.lineUpMark, Prior().lineUpMark);
  EXPECT_TRUE(log.ContainsError("\"newIn\""));
  EXPECT_TRUE(log.ContainsError("\"setLanguageNum\""));
  EXPECT_TRUE(log.ContainsError("\"lineUpMark\""));
  // Three refused fields still count as one successful load.
  EXPECT_EQ(log.Count("读档成功"), 1);
  Log::SetStderr(true);
}

}  // namespace
}  // namespace bistrova
