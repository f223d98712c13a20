// Progress carried in one file: exported from one data folder and imported into another,
// and the files an import refuses, each with nothing changed.
#include <functional>
#include <string>

#include "app/runner/progress_file.h"
#include "core/game_data.h"
#include "core/save_format.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "replay/replay_support.h"

namespace bistrova::testing_support {
namespace {

// Works in folders under root() and drives the game through Run's command line, then judges it by
// its exit code, its output and the files it leaves. Played makes a folder with real saves in it,
// and PrefsOf reads such a folder's preferences back.
class ProgressFile : public BinaryTest {
 public:
  // A folder with a few orders played, and the window's place kept as the window keeps it.
  fs::path Played(const std::string& name, const std::string& seed, int windowWidth) {
    const fs::path dir = root() / name;
    const Ran r = Run({"--headless", "--data-dir", dir.string(), "--seed", seed, "--autoplay", "3"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The two values play different parts: windowWidth belongs to the device and must not travel,
    // while Plane_1 must. Callers give their folders different widths, 540 and 1080, so it shows
    // whose width survived.
    Prefs prefs(PrefsFile(dir));
    prefs.SetInt("windowWidth", windowWidth);
    prefs.SetInt("Plane_1", 7);
    return dir;
  }
  // Needs a preference file that exists and parses, as after Played, since both results are
  // dereferenced unchecked. Comparing parsed maps ignores the layout of the text.
  Prefs::Map PrefsOf(const fs::path& dir) { return *Prefs::Parse(*Slurp(PrefsFile(dir))); }
};

TEST_F(ProgressFile, ExportedAndImportedElsewhereTheSaveBytesAndPreferencesArrive) {
  const fs::path from = Played("from", "5", 540), into = Played("into", "6", 1080), file = root() / "my.progress";
  // Read before the import replaces them, to be looked for in the kept copies below.
  const std::string oldSave = *Slurp(Save(into)), oldPrefs = *Slurp(PrefsFile(into));

  const Ran exported = Run({"--export", file.string(), "--data-dir", from.string()});
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_NE(exported.out.find("exported day "), std::string::npos) << exported.out;
  const Ran imported = Run({"--import", file.string(), "--data-dir", into.string()});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  // The expected summary is worked out from the exporting folder's save, so the test holds
  // whatever day and coins its three orders led to.
  GameData record;
  ASSERT_TRUE(save_format::Read(*Slurp(Save(from)), record).ok);
  EXPECT_NE(
      imported.out.find("imported day " + std::to_string(record.levelNum) + ", " + std::to_string(record.coinNum) +
                        " coins, total build level " + std::to_string(record.buildAllLevelNum)),
      std::string::npos)
      << imported.out;

  EXPECT_EQ(Slurp(Save(into)), Slurp(Save(from)));
  // Starts from the source's map, whose width is 540, and puts 1080 back. A key lost, added or
  // changed by the import makes the maps differ.
  Prefs::Map want = PrefsOf(from);
  want["windowWidth"] = 1080;  // this device's window stays as it was
  EXPECT_EQ(PrefsOf(into), want);
  // What it replaced is kept beside it.
  int kept = 0;
  // Each comparison adds 1 or 0, so a copy with the right name but other bytes counts for nothing.
  // One old save and one old preference file make the 2 expected.
  for (const auto& [name, bytes] : Tree(into)) {
    if (name.find("Bistrova.text.before-import-") != std::string::npos) kept += bytes == oldSave;
    if (name.find("prefs.json.before-import-") != std::string::npos) kept += bytes == oldPrefs;
  }
  EXPECT_EQ(kept, 2);
  // The game plays on from it without a word.
  const Ran plays = Run({"--headless", "--data-dir", into.string(), "--seed", "1", "--autoplay", "1"});
  EXPECT_EQ(plays.code, 0);
  EXPECT_EQ(plays.err, "");
}

// A kill between a save's two renames leaves the previous generation and no newest file:
// the export carries that newest good progress, as the game's next start would read it.
TEST_F(ProgressFile, AFolderCutBetweenASavesRenamesExportsItsNewestGoodProgress) {
  const fs::path from = Played("from", "5", 540), file = root() / "cut.progress";
  const std::optional<std::string> previous = Slurp(files::PreviousOf(Save(from)));
  ASSERT_TRUE(previous);
  fs::remove(Save(from));
  // The preferences are cut at the same point. The rename overwrites any older previous file, so
  // what stands there now holds both values Played set.
  fs::rename(PrefsFile(from), files::PreviousOf(PrefsFile(from)));
  const Ran exported = Run({"--export", file.string(), "--data-dir", from.string()});
  ASSERT_EQ(exported.code, 0) << exported.err;
  const progress_file::Checked c = progress_file::Check(*Slurp(file));
  ASSERT_TRUE(c.contents) << c.why;
  EXPECT_EQ(c.contents->save, *previous);
  // The width is left out at export, not merely ignored at import. Its absence could also mean
  // that no preferences were read, so Plane_1 must be there as well.
  EXPECT_EQ(c.contents->prefs.find("\"windowWidth\""), std::string::npos);
  EXPECT_NE(c.contents->prefs.find("\"Plane_1\""), std::string::npos) << c.contents->prefs;
}

// Nothing to export gives exit code 1, where a refused import gives 2, and no file may appear at
// the target.
TEST_F(ProgressFile, AFolderWithoutASaveHasNothingToExport) {
  const Ran r = Run({"--export", (root() / "p").string(), "--data-dir", (root() / "empty").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("no saved game"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(root() / "p"));
}

// One refused import: make turns a good export's bytes into the bad file, and says must occur in
// the error line. name becomes part of the test's name, so it must be unique and keep to letters,
// digits and underscores.
struct BadFile {
  const char* name;
  std::function<std::string(const std::string& good)> make;
  const char* says;
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// Changes the first match. When from is not in s, find gives npos and replace throws, so a case
// whose text has left the format fails instead of importing an unaltered file.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

// A well-made file whose save holds a value the game cannot use.
std::string WithSaveJson(const std::string& good, const std::string& from, const std::string& to) {
  const progress_file::Checked c = progress_file::Check(good);
  const auto unframed = save_format::Unframe(c.contents->save, nullptr);
  // Framed and built anew around the edited text: a byte changed in place would be refused as
  // damaged, as in the Damaged case, before its value mattered.
  return progress_file::Build(save_format::Frame(Replace(std::string(unframed->text), from, to)), c.contents->prefs);
}

class RefusedProgress : public ProgressFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedProgress, IsRefusedWithOneLineAndNothingChanges) {
  const BadFile& c = GetParam();
  const fs::path from = Played("from", "5", 540), into = Played("into", "6", 1080), file = root() / "bad.progress";
  ASSERT_EQ(Run({"--export", file.string(), "--data-dir", from.string()}).code, 0);
  Spit(file, c.make(*Slurp(file)));
  const auto before = Tree(into);
  const Ran r = Run({"--import", file.string(), "--data-dir", into.string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing changed"), std::string::npos) << r.err;
  // Compares names and bytes across the folder, so a before-import copy left by a refused import
  // fails too.
  EXPECT_EQ(Tree(into), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedProgress,
    ::testing::Values(
        BadFile{"Damaged",
                [](const std::string& g) {
                  std::string b = g;
                  // Flips the lowest bit of one byte, so 'a' (0x61) would become 0x60. The length
                  // stays the same, which keeps this case apart from the cut ones.
                  b[g.find("save ") + 40] ^= 0x01;
                  return b;
                },
                "is damaged (its check does not match)"},
        BadFile{"Cut", [](const std::string& g) { return g.substr(0, g.size() * 2 / 3); }, "is cut short"},
        BadFile{"CutBeforeItsCheck", [](const std::string& g) { return g.substr(0, g.rfind("crc32")); },
                "is cut short"},
        BadFile{"Foreign",
                [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x'); },
                "is not a Bistrova progress file"},
        BadFile{"FromAFutureVersion", [](const std::string& g) { return Replace(g, "format 1\n", "format 2\n"); },
                "is in progress format 2; this game reads format 1"},
        BadFile{"Oversized", [](const std::string& g) { return g + std::string(3 << 20, ' '); },
                "larger than any progress file"},
        BadFile{"ASaveValueOutOfRange",
                [](const std::string& g) { return WithSaveJson(g, "\"music\":0", "\"music\":\"loud\""); },
                "a value the game cannot use (music"},
        BadFile{"PreferencesTheGameCannotRead",
                [](const std::string& g) {
                  const progress_file::Checked c = progress_file::Check(g);
                  // The save stays good and the file is well made around an unclosed JSON list, so
                  // the refusal has to come from reading the preferences.
                  return progress_file::Build(c.contents->save, "{\"values\": [");
                },
                "preferences the game cannot read"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bistrova::testing_support
