/*
 * Saves and loads a GameData record through BaseUtils against real files in a temporary data
 * folder, then judges the outcome by the bytes on disk, the names in the folder and the captured
 * log lines. The fixture points the save paths at that folder for the length of one test. Some
 * tests install a write hook that counts writes or makes them fail. The hook, the log's stderr
 * switch and the shared record outlive a test, so they are put back afterwards.
 */
#include "core/base_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/save_format.h"
#include "malformed_saves.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/save_test_support.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;
using testing_support::FirstRunRecord;
using testing_support::Slurp;
using testing_support::Spit;

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  void TearDown() override {
    // The hooks set below may capture locals of the test body by reference, so the hook must be
    // gone before anything writes after that body has returned.
    files::SetWriteFaultForTesting(nullptr);
    Log::SetStderr(true);
  }

  fs::path savePath() const { return BaseUtils::gameDataTotalPath(); }
  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(BaseUtils::gameDataPath()))
      names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they are compared with
    // a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Built before SetUp() and destroyed after TearDown(), so the paths hold for the whole test. The
  // data folder itself does not exist until something writes to it.
  testing_support::TempDataDir dir_;
};

TEST_F(SaveFileTest, PathsFollowTheDataFolder) {
  EXPECT_EQ(BaseUtils::gameDataPath(), dir_.data().string() + "/game_SaveData");
  EXPECT_EQ(BaseUtils::gameDataTxtName(), "/Bistrova.text");
  EXPECT_EQ(BaseUtils::gameDataTotalPath(), dir_.data().string() + "/game_SaveData/Bistrova.text");
  // With both alive, the paths follow the one made last.
  testing_support::TempDataDir other;
  EXPECT_EQ(BaseUtils::gameDataTotalPath(), other.data().string() + "/game_SaveData/Bistrova.text");
}

TEST_F(SaveFileTest, SaveCreatesTheMissingFolderAndWritesTheExactBytes) {
  ASSERT_FALSE(fs::exists(dir_.data()));
  LogCapture log;
  GameData d = FirstRunRecord();
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(Slurp(savePath()), save_format::Serialize(d));
  EXPECT_EQ(log.Count("存档成功"), 1);
  // The file and its digest; a first save has no previous generation.
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"Bistrova.text", "Bistrova.text.sum"}));
}

TEST_F(SaveFileTest, LoadWithoutAFileChangesNothingAndSaysNothing) {
  LogCapture log;
  GameData d = FirstRunRecord();
  d.coinNum = 12;
  const GameData before = d;
  EXPECT_EQ(&BaseUtils::LoadGameData(d), &d);
  EXPECT_EQ(d, before);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SaveFileTest, LoadOverwritesTheVeryRecordItIsGiven) {
  GameData saved = FirstRunRecord();
  saved.coinNum = 42;
  saved.lastTime = "638412345678901234";
  saved.time = 17.25f;
  BaseUtils::SaveGameData(saved);

  LogCapture log;
  // Cleared so that the 42 coins can only come from the file; the second reset, at the end, keeps
  // them from later tests in the same process.
  GameData::ResetSharedForTesting();
  GameData& shared = GameData::Shared();
  GameData& loaded = BaseUtils::LoadGameData(shared);
  EXPECT_EQ(&loaded, &shared);
  EXPECT_EQ(shared, saved);
  EXPECT_EQ(log.Count("读档成功"), 1);
  GameData::ResetSharedForTesting();
}

TEST_F(SaveFileTest, UnreadableFilesAreMovedAsideAndKept) {
  GameData start = FirstRunRecord();
  start.coinNum = 321;
  for (const auto& bad : testing_support::MalformedSaves()) {
    SCOPED_TRACE(bad.name);
    fs::remove_all(BaseUtils::gameDataPath());
    Spit(savePath(), bad.bytes);

    LogCapture log;
    // A fresh copy for each case, compared whole with start below, so a load that fills some
    // fields before it gives up shows as well.
    GameData d = start;
    BaseUtils::LoadGameData(d);
    EXPECT_EQ(d, start);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find(bad.reason), std::string::npos) << log.lines()[0].text;
    EXPECT_FALSE(log.Contains("读档成功"));
    EXPECT_FALSE(fs::exists(savePath()));

    // The next save writes a good file beside the kept bytes.
    BaseUtils::SaveGameData(d);
    GameData back;
    EXPECT_TRUE(save_format::Read(Slurp(savePath()), back).ok);
    EXPECT_EQ(back, start);
    // The refused file was moved away before this save, so no previous generation appears: the
    // three names are the save, its digest and one .bad- file.
    const auto names = folderNames();
    ASSERT_EQ(names.size(), 3u);
    for (const auto& name : names) {
      if (name == "Bistrova.text" || name == "Bistrova.text.sum") continue;
      EXPECT_EQ(name.rfind("Bistrova.text.bad-", 0), 0u) << name;
      EXPECT_EQ(Slurp(fs::path(BaseUtils::gameDataPath()) / name), bad.bytes);
    }
  }
}

TEST_F(SaveFileTest, StrayBytesAfterTheEndAreReportedButTheRecordLoads) {
  GameData saved = FirstRunRecord();
  saved.coinNum = 8;
  Spit(savePath(), save_format::Serialize(saved) + "zz");
  LogCapture log;
  GameData d;
  BaseUtils::LoadGameData(d);
  EXPECT_EQ(d, saved);
  EXPECT_TRUE(log.ContainsError("2 stray bytes"));
  EXPECT_EQ(log.Count("读档成功"), 1);
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  GameData d = FirstRunRecord();
  d.coinNum = 1;
  BaseUtils::SaveGameData(d);
  const std::string before = Slurp(savePath());

  // Returning false makes the write fail. The coin count changes before the next save because an
  // identical record would be skipped and never reach the hook.
  files::SetWriteFaultForTesting([](const fs::path&) { return false; });
  LogCapture log;
  d.coinNum = 2;
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(Slurp(savePath()), before);
  EXPECT_TRUE(log.ContainsError("存档失败"));
  EXPECT_FALSE(log.Contains("存档成功"));
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"Bistrova.text", "Bistrova.text.sum"}));
}

TEST_F(SaveFileTest, AnUnchangedRecordIsWrittenOnlyWhileTheFileIsTheOneWeLeft) {
  int writes = 0;
  // Runs once for a save that writes, and returning true lets the write go on. Of the six saves
  // below the second is skipped but still logs success: five writes, six success lines.
  files::SetWriteFaultForTesting([&](const fs::path&) {
    ++writes;
    return true;
  });
  LogCapture log;
  GameData d = FirstRunRecord();
  BaseUtils::SaveGameData(d);
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(writes, 1) << "the same bytes to the same untouched file";
  EXPECT_EQ(log.Count("存档成功"), 2);

  d.coinNum = 3;
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(writes, 2);

  fs::remove(savePath());
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(writes, 3) << "the file was deleted";
  EXPECT_EQ(Slurp(savePath()), save_format::Serialize(d));

  Spit(savePath(), "someone else's bytes");
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(writes, 4) << "the file was changed";
  EXPECT_EQ(Slurp(savePath()), save_format::Serialize(d));

  // Put back with the very bytes, as a restore from a copy would: another file all the same.
  const fs::path copy = savePath().string() + ".copy";
  Spit(copy, Slurp(savePath()));
  // The rename puts a different file under the old name, which a comparison of contents alone
  // would miss.
  fs::rename(copy, savePath());
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(writes, 5) << "the file was replaced";
  EXPECT_EQ(log.Count("存档成功"), 6);
}

TEST_F(SaveFileTest, AfterAFailedWriteTheSameRecordIsWrittenAgain) {
  GameData d = FirstRunRecord();
  d.coinNum = 4;
  BaseUtils::SaveGameData(d);
  bool fail = true;
  int writes = 0;
  // Set after the first save, so the two counted writes are the failed one with 5 coins and the
  // repeat with 4.
  files::SetWriteFaultForTesting([&](const fs::path&) {
    ++writes;
    return !fail;
  });
  d.coinNum = 5;
  BaseUtils::SaveGameData(d);
  fail = false;
  // The bytes of the last good write, but a write failed since: out again all the same.
  d.coinNum = 4;
  BaseUtils::SaveGameData(d);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(Slurp(savePath()), save_format::Serialize(d));
}

TEST_F(SaveFileTest, LoadClearsTemporariesLeftByAKilledSave) {
  GameData d = FirstRunRecord();
  BaseUtils::SaveGameData(d);
  const fs::path stale = fs::path(BaseUtils::gameDataPath()) / "Bistrova.text.tmp-99999-3";
  Spit(stale, "half a save");
  BaseUtils::LoadGameData(d);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"Bistrova.text", "Bistrova.text.sum"}));
}

}  // namespace
}  // namespace bistrova
