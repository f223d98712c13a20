// Every member of a save accounted for: members missing from the file or unknown to the game
// are named in one line and the file's bytes kept aside once; the members that are there
// still load field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base_utils.h"
#include "core/save_format.h"
#include "platform/log.h"
#include "support/save_test_support.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;

GameData Played() {
  GameData d = testing_support::FirstRunRecord();
  d.coinNum = 4230;
  d.levelNum = 12;
  return d;
}

std::string Edit(std::string json, const std::string& from, const std::string& to) {
  const auto at = json.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) json.replace(at, from.size(), to);
  return json;
}

struct MemberCase {
  const char* name;
  std::string json;
  int coins;                // coinNum after the load (99 is the value in memory before it)
  const char* errorNaming;  // part of the one error line, or "" for none
  const char* infoNaming;   // part of the one info line, or "" for none
};

TEST(SaveMembers, MissingAndUnknownMembersAreNamedOnceAndKept) {
  Log::SetStderr(false);
  const std::string full = save_format::ToJson(Played());
  const MemberCase cases[] = {
      {"empty object", "{}", 99, "has no member \"orderCount\", \"levelNum\", \"coinNum\"", ""},
      {"no coins", Edit(full, "\"coinNum\":4230,", ""), 99, "has no member \"coinNum\"", ""},
      {"renamed coins", Edit(full, "\"coinNum\"", "\"coins\""), 99, "has no member \"coinNum\"", "\"coins\""},
      {"unknown member", Edit(full, "{", "{\"gems\":3,"), 4230, "", "does not know: \"gems\""},
      {"huge unknown member", Edit(full, "{", "{\"gems\":1e400,"), 4230, "", "does not know: \"gems\""},
  };
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDataDir dir;
    const std::string bytes = save_format::Frame(c.json);
    testing_support::Spit(BaseUtils::gameDataTotalPath(), bytes);
    LogCapture log;
    for (int load = 0; load < 2; ++load) {
      GameData d = Played();
      d.coinNum = 99;
      BaseUtils::LoadGameData(d);
      EXPECT_EQ(d.coinNum, c.coins);
    }
    std::vector<std::string> errors, infos;
    for (const auto& line : log.lines()) {
      if (line.text.find("Bistrova.text has") == std::string::npos ||
          line.text.find("kept a copy") != std::string::npos)
        continue;
      (line.level == LogLevel::Error ? errors : infos).push_back(line.text);
    }
    ASSERT_EQ(errors.size(), *c.errorNaming ? 1u : 0u);
    if (*c.errorNaming) {
      EXPECT_NE(errors[0].find(c.errorNaming), std::string::npos) << errors[0];
    }
    ASSERT_EQ(infos.size(), *c.infoNaming ? 1u : 0u);
    if (*c.infoNaming) {
      EXPECT_NE(infos[0].find(c.infoNaming), std::string::npos) << infos[0];
    }
    int copies = 0;
    for (const auto& e : fs::directory_iterator(BaseUtils::gameDataPath()))
      if (e.path().filename().string().find(".bad-") != std::string::npos) {
        ++copies;
        EXPECT_EQ(testing_support::Slurp(e.path()), bytes);
      }
    EXPECT_EQ(copies, 1) << "kept aside once over two loads";
    // Unknown members alone are no fault: nothing on the terminal.
    if (!*c.errorNaming) {
      EXPECT_FALSE(log.ContainsError(""));
    }
  }
  Log::SetStderr(true);
}

}  // namespace
}  // namespace bistrova
