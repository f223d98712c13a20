// The previous good save: every save keeps the one before it, a digest beside them tells a
// damaged file that still parses, and a start whose newest file is unusable goes back to the
// previous one, saying so in one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/base_utils.h"
#include "core/save_format.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/save_test_support.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;
using testing_support::Slurp;
using testing_support::Spit;

GameData Record(int coins, int day) {
  GameData d = testing_support::FirstRunRecord();
  d.coinNum = coins;
  d.levelNum = day;
  d.buildAllLevelNum = 5;
  return d;
}

class Generations : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    BaseUtils::SaveGameData(older_);
    BaseUtils::SaveGameData(newer_);
    newest_ = Slurp(path());
    previous_ = Slurp(files::PreviousOf(path()));
    sidecar_ = Slurp(files::DigestOf(path()));
  }
  void TearDown() override { Log::SetStderr(true); }

  fs::path path() const { return BaseUtils::gameDataTotalPath(); }
  fs::path folder() const { return BaseUtils::gameDataPath(); }
  // The folder as the last two saves left it, with the newest file's bytes replaced.
  void Restore(const std::string& newest) {
    fs::remove_all(folder());
    Spit(files::PreviousOf(path()), previous_);
    Spit(files::DigestOf(path()), sidecar_);
    Spit(path(), newest);
  }
  int CountNamed(const std::string& part) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder()))
      if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
  }

  GameData older_ = Record(4100, 11);
  GameData newer_ = Record(4230, 12);
  testing_support::TempDataDir dir_;
  std::string newest_, previous_, sidecar_;
};

TEST_F(Generations, EachSaveKeepsTheOneBeforeItWithTheSameBytes) {
  EXPECT_EQ(newest_, save_format::Serialize(newer_));
  EXPECT_EQ(previous_, save_format::Serialize(older_));
  // The sidecar vouches for both, in a small text of ours.
  EXPECT_EQ(sidecar_, "bistrova digest 1\n" + files::DigestLine(newest_) + "\n" + files::DigestLine(previous_) + "\n");
  GameData third = Record(4300, 13);
  BaseUtils::SaveGameData(third);
  EXPECT_EQ(Slurp(files::PreviousOf(path())), newest_);
}

struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;  // nullptr: the newest file is missing
  const char* said;                               // part of the one line
};

std::string FlipBit(std::string bytes, size_t at, int bit) {
  bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
  return bytes;
}

std::string CoinDigitFlipped(std::string bytes) {
  // 4230 -> 5230: one bit of the first digit.
  const auto at = bytes.find("\"coinNum\":4230");
  return FlipBit(bytes, at + 10, 0);
}

TEST_F(Generations, AnUnusableNewestFallsBackToThePreviousInOneLine) {
  const Damage cases[] = {
      {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }, "runs past the end"},
      {"framing bit flipped", [](std::string b) { return FlipBit(b, 0, 3); }, "bad stream header"},
      {"one bit inside a number", CoinDigitFlipped, "does not match its digest"},
      {"missing members", [](std::string) { return save_format::Frame("{}"); }, "does not match its digest"},
      {"not a file", nullptr, "it is a folder"},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    Restore(c.apply ? c.apply(newest_) : "");
    if (!c.apply) {
      fs::remove(path());
      fs::create_directories(path() / "junk");
    }
    LogCapture log;
    GameData loaded = GameData::Packaged();
    BaseUtils::LoadGameData(loaded);
    EXPECT_EQ(loaded.coinNum, 4100);
    EXPECT_EQ(loaded.levelNum, 11);
    int lines = 0;
    for (const auto& line : log.lines()) {
      if (line.level != LogLevel::Error) continue;
      ++lines;
      EXPECT_NE(line.text.find(c.said), std::string::npos) << line.text;
      EXPECT_NE(line.text.find("went back to the previous save"), std::string::npos) << line.text;
      EXPECT_NE(line.text.find("day 11, 4100 coins"), std::string::npos) << line.text;
    }
    EXPECT_EQ(lines, 1);
    // The unusable bytes are kept aside; the previous generation stays as it is until the
    // next save writes a newest beside it.
    EXPECT_EQ(CountNamed(".bad-"), 1);
    EXPECT_EQ(Slurp(files::PreviousOf(path())), previous_);
    loaded.coinNum = 4150;
    BaseUtils::SaveGameData(loaded);
    EXPECT_EQ(Slurp(files::PreviousOf(path())), previous_);
    GameData again;
    BaseUtils::LoadGameData(again);
    EXPECT_EQ(again.coinNum, 4150);
  }
}

TEST_F(Generations, ASaveCutBetweenItsRenamesReadsThePreviousWithoutLoss) {
  fs::rename(path(), files::PreviousOf(path()));
  LogCapture log;
  GameData loaded;
  BaseUtils::LoadGameData(loaded);
  EXPECT_EQ(loaded.coinNum, 4230);
  EXPECT_TRUE(log.Contains("read the previous save"));
  EXPECT_FALSE(log.ContainsError("Bistrova"));
  EXPECT_EQ(CountNamed(".bad-"), 0);
}

TEST_F(Generations, FilesWithoutADigestAreTrustedAsBefore) {
  // An old version's folder, or a save put in by hand: no sidecar, read as it is.
  struct Case {
    const char* name;
    std::string bytes;
    int coins;
  };
  const Case cases[] = {
      {"as written", newest_, 4230},
      {"flipped digit", CoinDigitFlipped(newest_), 5230},
      {"other program's spacing", save_format::Frame(nlohmann::json::parse(save_format::ToJson(newer_)).dump(1)), 4230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restore(c.bytes);
    fs::remove(files::DigestOf(path()));
    GameData loaded;
    BaseUtils::LoadGameData(loaded);
    EXPECT_EQ(loaded.coinNum, c.coins);
    EXPECT_EQ(CountNamed(".bad-"), 0);
  }
}

TEST_F(Generations, NothingReadableStartsFreshAndKeepsBothAside) {
  Restore("garbage");
  Spit(files::PreviousOf(path()), "more garbage");
  LogCapture log;
  GameData loaded = GameData::Packaged();
  BaseUtils::LoadGameData(loaded);
  EXPECT_EQ(loaded, GameData::Packaged());
  EXPECT_TRUE(log.ContainsError("the game starts from the defaults"));
  EXPECT_EQ(CountNamed(".bad-"), 2);
  EXPECT_FALSE(fs::exists(path()));
  EXPECT_FALSE(fs::exists(files::PreviousOf(path())));
}

TEST_F(Generations, ADamagedNewestWithNoGoodPreviousIsStillRead) {
  // Better the newest as it parses than a fresh game.
  Restore(CoinDigitFlipped(newest_));
  Spit(files::PreviousOf(path()), "garbage");
  LogCapture log;
  GameData loaded;
  BaseUtils::LoadGameData(loaded);
  EXPECT_EQ(loaded.coinNum, 5230);
  EXPECT_TRUE(log.ContainsError("matches none of the digests"));
}

// Two hundred damaged newest files beside a good previous one: none may start a fresh game.
std::vector<std::pair<std::string, std::string>> MalformedNewest(const std::string& good) {
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t n = 0; n < good.size(); n += 8) out.emplace_back("cut at " + std::to_string(n), good.substr(0, n));
  for (size_t i = 0; out.size() < 150; ++i) {
    const size_t at = (i * 37 + 3) % good.size();
    out.emplace_back("bit " + std::to_string(i % 8) + " of byte " + std::to_string(at), FlipBit(good, at, i % 8));
  }
  const auto json = nlohmann::ordered_json::parse(save_format::Unframe(good, nullptr)->text);
  for (const auto& [key, value] : json.items()) {
    nlohmann::ordered_json typed = json;
    typed[key] = value.is_string() ? nlohmann::ordered_json(7) : nlohmann::ordered_json("7");
    out.emplace_back("wrong type of " + key, save_format::Frame(typed.dump()));
    nlohmann::ordered_json missing = json;
    missing.erase(key);
    out.emplace_back("no " + key, save_format::Frame(missing.dump()));
  }
  out.emplace_back("empty object", save_format::Frame("{}"));
  std::string renamed = json.dump();
  renamed.replace(renamed.find("\"coinNum\""), 9, "\"coins\"");
  out.emplace_back("renamed coins", save_format::Frame(renamed));
  while (out.size() < 200) out.emplace_back("empty file " + std::to_string(out.size()), "");
  return out;
}

TEST_F(Generations, TwoHundredMalformedNewestFilesNeverStartAFreshGame) {
  int fresh = 0, previous = 0, newest = 0;
  const auto cases = MalformedNewest(newest_);
  ASSERT_EQ(cases.size(), 200u);
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    Restore(bytes);
    GameData loaded = GameData::Packaged();
    BaseUtils::LoadGameData(loaded);
    if (loaded.coinNum == 4100 && loaded.levelNum == 11) {
      ++previous;
    } else if (bytes == newest_ || (loaded.coinNum == 4230 && loaded.levelNum == 12)) {
      ++newest;  // a flip the framing and the digest both allow does not exist: counted apart
    } else {
      ++fresh;
      ADD_FAILURE() << "started on coins " << loaded.coinNum << ", day " << loaded.levelNum;
    }
  }
  std::printf("200 malformed newest saves: %d read the previous save (4100 coins), %d the newest, %d fresh\n", previous,
              newest, fresh);
  EXPECT_EQ(fresh, 0);
}

}  // namespace
}  // namespace bistrova
