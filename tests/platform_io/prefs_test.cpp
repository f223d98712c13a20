/*
 * Exercises a store of int and text values that writes its JSON file as values are set. Most
 * checks set values through one Prefs and read them through another opened on the same path, so
 * that what is compared came from the disk and not from memory. The failure cases plant broken
 * bytes before opening, or make writes fail for a while, and then look at the log, the folder's
 * names and the bytes left behind.
 */
#include "platform/prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/files.h"
#include "platform/log.h"
#include "platform_io/io_test_util.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;
using testing_io::NamesIn;
using testing_io::ScratchDir;
using testing_io::TempsIn;

class PrefsTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.path() / "prefs.json"; }
  // GoogleTest builds a new fixture for each test, so every test starts with a folder of its own
  // and no store in it.
  ScratchDir dir_;
};

TEST_F(PrefsTest, ValuesRoundTripExactlyThroughTheFile) {
  // Picks values that a careless writer would damage: both int limits, an empty text, text that is
  // itself JSON, escapes, and a NUL inside a text. That last one needs the explicit length 3, or
  // the string would end after "a".
  const Prefs::Map values = {
      {"newIn", 1},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"zero", 0},
      {"empty", std::string()},
      {"Plane_0", std::string(R"({"unLockData":[0,3]})")},
      {"lines", std::string("a\nb\t\"c\"\\")},
      {"nul", std::string("a\0b", 3)},
      {"中文", std::string("عربي 中文")},
  };
  {
    Prefs p(File());
    for (const auto& [key, v] : values) {
      if (const int* i = std::get_if<int>(&v))
        p.SetInt(key, *i);
      else
        p.SetString(key, std::get<std::string>(v));
    }
    // Set first, so the key has to be taken out again; the comparison of the whole map below would
    // also show it if it stayed.
    p.SetInt("gone", 5);
    p.DeleteKey("gone");
  }
  Prefs again(File());
  for (const auto& [key, v] : values) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(again.HasKey(key));
    // The defaults -1 and "default" are not among the stored values, so a missing key cannot pass
    // for a match.
    if (const int* i = std::get_if<int>(&v))
      EXPECT_EQ(again.GetInt(key, -1), *i);
    else
      EXPECT_EQ(again.GetString(key, "default"), std::get<std::string>(v));
  }
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(Prefs::Parse(*files::ReadFile(File())), values);
  // The file, the one before it and their digests; no temporaries left.
  EXPECT_THAT(NamesIn(dir_.path()), ::testing::ElementsAre("prefs.json", "prefs.json.prev", "prefs.json.sum"));
}

TEST_F(PrefsTest, ReadsTheDocumentedFormat) {
  // Written out by hand, so a format change shows even when writer and reader still agree with
  // each other. Each value is wrapped in an object naming its type, and JSON kept as text stays an
  // escaped string.
  auto m = Prefs::Parse(R"({"version":1,"values":{"newIn":{"int":1},"Plane_0":{"text":"{\"unLockData\":[0]}"}}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, (Prefs::Map{{"newIn", 1}, {"Plane_0", std::string(R"({"unLockData":[0]})")}}));
}

TEST_F(PrefsTest, DeleteAllPersists) {
  {
    Prefs p(File());
    p.SetInt("a", 1);
    p.SetString("b", "x");
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("a"));
  }
  Prefs again(File());
  EXPECT_FALSE(again.HasKey("a"));
  EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(PrefsTest, WrongTypeOrMissingKeyGivesTheDefault) {
  Prefs p(File());
  p.SetString("text", "5");
  p.SetInt("number", 3);
  // Nothing is converted between types: the text "5" read as an int gives the default 7, though
  // HasKey still reports the key.
  EXPECT_EQ(p.GetInt("text", 7), 7);
  EXPECT_EQ(p.GetString("number", "d"), "d");
  EXPECT_EQ(p.GetInt("absent", 9), 9);
  EXPECT_EQ(p.GetString("absent", "e"), "e");
  EXPECT_TRUE(p.HasKey("text"));
  p.SetInt("text", 4);  // a set replaces the type
  EXPECT_EQ(p.GetInt("text", 7), 4);
  EXPECT_EQ(p.GetString("text", "d"), "d");
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
  // One bad entry spoils the whole file, and an empty file counts as unreadable, not as new.
  // 4294967296 is 2^32, which would wrap to 0 in a 32-bit int if the range went unchecked. The
  // last row holds a byte that is not valid UTF-8.
  const std::string cases[] = {
      "",
      "not json",
      R"({"version":1,"values":{"newIn":{"int":1})",  // cut short
      R"({"version":2,"values":{}})",
      R"({"values":{}})",
      R"({"version":1,"values":[]})",
      R"({"version":1,"values":{"a":{"int":1.5}}})",
      R"({"version":1,"values":{"a":{"int":4294967296}}})",
      R"({"version":1,"values":{"a":{"int":1,"text":"x"}}})",
      R"({"version":1,"values":{"a":{"text":3}}})",
      R"({"version":1,"values":{"a":7}})",
      "[1,2]",
      "{\"version\":1,\"values\":{\"a\":{\"text\":\"\xff\"}}}",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    // A folder for each case, so exactly one file set aside can be expected below.
    ScratchDir dir;
    const fs::path file = dir.path() / "prefs.json";
    std::ofstream(file, std::ios::binary) << bytes;
    // Must exist before the store is opened, because opening is what reports the bad file.
    LogCapture log;
    Prefs p(file);
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_FALSE(p.HasKey("newIn"));
    EXPECT_TRUE(log.ContainsError(file.string()));
    auto bad = NamesIn(dir.path(), "prefs.json.bad-");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(files::ReadFile(dir.path() / bad[0]), bytes);  // the player's bytes are kept
    p.SetInt("newIn", 1);
    EXPECT_EQ(Prefs(file).GetInt("newIn"), 1);
    EXPECT_EQ(files::ReadFile(dir.path() / bad[0]), bytes);
  }
}

TEST_F(PrefsTest, FailedWriteKeepsMemoryValueAndNextWriteCatchesUp) {
  Prefs p(File());
  p.SetInt("table0", 1);
  {
    // Returning false fails the write, whatever the path.
    files::SetWriteFaultForTesting([](const fs::path&) { return false; });
    LogCapture log;
    p.SetInt("coin", 3000);
    p.SetString("Plane_0", "x");
    files::SetWriteFaultForTesting(nullptr);
    EXPECT_TRUE(log.ContainsError(File().string()));
  }
  EXPECT_EQ(p.GetInt("coin"), 3000);  // the game goes on with what it set
  // A second store sees only what reached the disk: table0 from before the fault, but not coin.
  EXPECT_FALSE(Prefs(File()).HasKey("coin"));
  EXPECT_EQ(Prefs(File()).GetInt("table0"), 1);

  p.SetInt("coin", 3000);  // same value, but the file is behind: it must still be written
  Prefs again(File());
  EXPECT_EQ(again.GetInt("coin"), 3000);
  // Plane_0 was not set again after the fault, so finding it shows that a write carries the whole
  // map and not just the key being set.
  EXPECT_EQ(again.GetString("Plane_0"), "x");
}

TEST_F(PrefsTest, MissingFolderIsCreatedOnFirstWrite) {
  const fs::path file = dir_.path() / "new" / "data" / "prefs.json";
  Prefs(file).SetInt("newIn", 1);
  EXPECT_EQ(Prefs(file).GetInt("newIn"), 1);
}

TEST_F(PrefsTest, OpeningCleansStaleTemporaries) {
  // Named like a temporary that another process left behind; opening alone must remove it, with no
  // write needed.
  std::ofstream(dir_.path() / "prefs.json.tmp-4242-7") << "half written";
  Prefs p(File());
  EXPECT_THAT(TempsIn(dir_.path()), ::testing::IsEmpty());
}

}  // namespace
}  // namespace bistrova
