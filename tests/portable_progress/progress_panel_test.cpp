// The progress panel played through the real scenes: opened from the settings, a name
// typed into its field, files pressed in its list. What the player sees is checked on the
// panel, what is kept on disk in the data folder and the Downloads folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "app/runner/progress_file.h"
#include "app/runner/progress_file_port.h"
#include "content/strings/strings.h"
#include "core/save_format.h"
#include "hud/progress_panel.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "support/hud_fixture.h"

namespace bistrova::testing_support {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so existence has to be checked separately
// where it matters.
std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // With the error code, a folder that does not exist gives an empty map instead of throwing.
  // Tests use that to show nothing was written. Keys are paths relative to dir, such as
  // "fine.bistrova".
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().filename() != "bistrova.lock") out[fs::relative(e.path(), dir)] = Bytes(e);
  return out;
}

// The table's text for key in a language: 0 Chinese, 1 Arabic, 2 English.
std::string Table(std::string_view key, int language) {
  // Any language other than 0 or 1 reads the English column. An unknown key fails the test here,
  // so a misspelt one cannot pass by comparing empty texts.
  for (const content::StringRow& row : content::StringTable())
    if (row.key == key) return std::string(language == 0 ? row.chinese : language == 1 ? row.arabic : row.english);
  ADD_FAILURE() << "no text " << key;
  return {};
}

// Plays the panel as a player would: Start leaves it open on its Actions view, then PressIn, Type
// and Erase send input and let the game run, and Shown, TextOf and message read back what is
// displayed.
class ProgressPanelTest : public HudTest {
 public:
  // Day 3 and build level 4 are fixed and the coins vary by test; the import question must later
  // show these same numbers.
  void Start(const char* locale, int coins) {
    GameData saved = Returning();
    saved.levelNum = 3;
    saved.coinNum = coins;
    saved.buildAllLevelNum = 4;
    SessionOptions options = Options();
    options.locale = locale;
    Play(saved, options);
    Run(2.5f);
    Press("MenuPanel/SetBtn");
    Run(1);
    Press("SetPanel/GlobalSet/Progress");
    Run(0.5f);
    // A failed ASSERT leaves Start alone, not the test that called it.
    ASSERT_TRUE(Shown("Actions"));
  }
  // A view that is not found counts as not shown, so this can be asked at any time.
  bool Shown(std::string_view view) {
    GameObject* o = hud().gameObject()->Find("ProgressPanel/Window/" + std::string(view));
    return o && o->activeInHierarchy();
  }
  // Runs the game on after the press so the panel can react. Where the state right at the press
  // matters, call Press directly.
  void PressIn(std::string_view path) {
    Press("ProgressPanel/Window/" + std::string(path));
    Run(0.3f);
  }
  std::string TextOf(std::string_view path) {
    return Ui("ProgressPanel/Window/" + std::string(path)).GetComponent<Text>()->text;
  }
  void Type(std::string_view text) {
    engine().GetModule<Input>()->QueueText(text);
    Run(0.2f);
  }
  // Each key press and release is stepped through before the next is queued, so n presses arrive
  // one at a time. n may exceed the text's length: Erase(40) simply clears the 28 characters of
  // the prefilled name.
  void Erase(int n) {
    for (int i = 0; i < n; ++i) {
      engine().GetModule<Input>()->QueueKey(Key::Backspace, true);
      engine().GetModule<Input>()->QueueKey(Key::Backspace, false);
      session().Step();
      session().Step();
    }
  }
  std::string message() { return TextOf("Message"); }
};

TEST_F(ProgressPanelTest, ExportedThenImportedTheSaveComesBackByteForByteAndTheOldOneIsKept) {
  Start("en_US", 345);
  PressIn("Actions/Export");
  ASSERT_TRUE(Shown("Naming"));
  // Prefilled with the day's date (the test's clock stands on 10 March 2025).
  EXPECT_EQ(TextOf("Naming/Field/Text"), "bistrova-progress-2025-03-10|");
  // Takes off "-2025-03-10", 11 characters, leaving "bistrova-progress". The "|" in the expected
  // texts is the field's caret, not part of the name.
  Erase(11);
  Type("mine");
  EXPECT_EQ(TextOf("Naming/Field/Text"), "bistrova-progressmine|");
  Erase(4);
  Type("-à-moi");
  PressIn("Naming/Buttons/Save");

  const fs::path file = downloads() / "bistrova-progress-à-moi.bistrova";
  ASSERT_TRUE(fs::exists(file)) << message();
  EXPECT_TRUE(Shown("Actions"));
  EXPECT_EQ(message(), "Progress exported to:\n" + file.string());
  const progress_file::Checked exported = progress_file::Check(Bytes(file));
  ASSERT_TRUE(exported.contents) << exported.why;
  EXPECT_EQ(exported.contents->save, Bytes(saveFile()));

  // Progress moves on after the export.
  record().coinNum = 999;
  director().SaveData();
  const std::string later = Bytes(saveFile());
  // The two saves must differ, or finding the exported bytes in place after the import would prove
  // nothing.
  ASSERT_NE(later, exported.contents->save);

  PressIn("Actions/Import");
  ASSERT_TRUE(Shown("Files"));
  EXPECT_EQ(TextOf("Files/File0/Text"), file.filename().string());
  EXPECT_FALSE(Ui("ProgressPanel/Window/Files/File1").activeSelf());
  PressIn("Files/File0");
  ASSERT_TRUE(Shown("Question"));
  // The question describes the chosen file, not the game being played: 345 coins, although the
  // record now holds 999.
  EXPECT_EQ(TextOf("Question/Day"), "Day  3");
  EXPECT_EQ(TextOf("Question/Coins"), "Coins  345");
  EXPECT_EQ(TextOf("Question/Level"), "Total level  4");
  // Press and not PressIn, which would let the game run on and save again before the bytes are
  // compared.
  Press("ProgressPanel/Window/Question/Buttons/Replace");
  // In place the moment the press lands, before the game scene starts again on it (and
  // draws its next order).
  EXPECT_EQ(Bytes(saveFile()), exported.contents->save);
  // The import starts the game scene again, so the new canvas must exist and have started before
  // record() is read.
  ASSERT_TRUE(session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 10));
  Run(1);
  EXPECT_EQ(record().coinNum, 345);
  EXPECT_EQ(record().levelNum, 3);
  int kept = 0;
  // The copy must hold the 999-coin save, the one being replaced, and there must be exactly one.
  for (const auto& [name, bytes] : Files(data()))
    if (name.starts_with("game_SaveData/Bistrova.text.before-import-")) kept += bytes == later;
  EXPECT_EQ(kept, 1);
  // Saves from here on build on the imported progress.
  record().coinNum += 1;
  // 345 + 1 = 346 on disk shows that the running game took over the imported record; one still
  // holding the old record would write 1000.
  director().SaveData();
  GameData now;
  ASSERT_TRUE(save_format::Read(Bytes(saveFile()), now).ok);
  EXPECT_EQ(now.coinNum, 346);
}

TEST_F(ProgressPanelTest, ATypedNameNeverReachesAnotherFolder) {
  Start("en_US", 10);
  PressIn("Actions/Export");
  Erase(40);
  // The separators never enter the field; what is left still climbs out with "..".
  Type("../../escape");
  EXPECT_EQ(TextOf("Naming/Field/Text"), "....escape|");
  PressIn("Naming/Buttons/Save");
  EXPECT_TRUE(Shown("Naming"));
  EXPECT_EQ(message(), Table("progress_bad_name", 2));
  EXPECT_TRUE(Files(downloads()).empty());
  // Files also gives an empty map for a plain file called "escape", so the loop below looks at the
  // names in the parent folder itself.
  EXPECT_TRUE(Files(downloads().parent_path() / "escape").empty());
  for (const auto& e : fs::directory_iterator(downloads().parent_path()))
    EXPECT_EQ(e.path().filename().string().find("escape"), std::string::npos) << e.path();

  // Enter confirms the field, once.
  Erase(40);
  Type("fine");
  // Down and up are queued together, and a single written file shows that the pair confirmed once.
  engine().GetModule<Input>()->QueueKey(Key::Enter, true);
  engine().GetModule<Input>()->QueueKey(Key::Enter, false);
  Run(0.5f);
  EXPECT_TRUE(Shown("Actions"));
  const auto written = Files(downloads());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.begin()->first, "fine.bistrova");
}

// One file refused in the panel. language must go with locale (0 with zh_CN, 1 with ar_EG, 2 with
// en_US), as it picks the column of the text expected for key.
struct Refused {
  const char* name;
  const char* locale;
  int language;
  const char* key;
  std::function<std::string(const std::string& good)> make;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RefusedInThePanel : public ProgressPanelTest, public ::testing::WithParamInterface<Refused> {};

// from must occur in s, or replace throws on npos and the case fails.
std::string Swap(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

TEST_P(RefusedInThePanel, SaysWhyInThePlayersLanguageAndChangesNothing) {
  const Refused& c = GetParam();
  Start(c.locale, 77);
  // Built straight from the save on disk with no preferences, so these cases do not depend on the
  // panel's export.
  const std::string good = progress_file::Build(Bytes(saveFile()), Prefs::Serialize({}));
  fs::create_directories(downloads());
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // panel opens the file.
  std::ofstream(downloads() / "bad.bistrova", std::ios::binary) << c.make(good);
  const auto before = Files(data());

  PressIn("Actions/Import");
  PressIn("Files/Buttons/TypeName");
  ASSERT_TRUE(Shown("Naming"));
  // Typed without erasing first, so this counts on the field starting empty here, unlike the
  // prefilled one for an export. The extension is left for the game to add.
  Type("bad");
  PressIn("Naming/Buttons/Open");
  EXPECT_TRUE(Shown("Actions"));
  EXPECT_EQ(message(), Table(c.key, c.language) + "\n" + Table("progress_nothing_changed", c.language));
  // Gives a late write or scene change time to show before the folder and the coins are compared.
  Run(1);
  EXPECT_EQ(Files(data()), before);
  EXPECT_EQ(record().coinNum, 77);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedInThePanel,
    ::testing::Values(
        Refused{"Damaged", "zh_CN", 0, "progress_damaged",
                [](const std::string& g) {
                  std::string b = g;
                  // One flipped bit leaves the length as it was, so the file is damaged but not
                  // cut.
                  b[g.find("save ") + 40] ^= 0x01;
                  return b;
                }},
        Refused{"Cut", "ar_EG", 1, "progress_cut", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        Refused{"Foreign", "en_US", 2, "progress_foreign",
                [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, 'x'); }},
        Refused{"FromAFutureVersion", "ar_EG", 1, "progress_future",
                [](const std::string& g) { return Swap(g, "format 1\n", "format 2\n"); }},
        Refused{"Oversized", "zh_CN", 0, "progress_oversized",
                [](const std::string& g) { return g + std::string(3 << 20, ' '); }},
        Refused{"ABadValue", "en_US", 2, "progress_bad_values",
                [](const std::string& g) {
                  const progress_file::Checked c = progress_file::Check(g);
                  const auto text = save_format::Unframe(c.contents->save, nullptr);
                  // Rebuilt with a fresh frame, so the file itself is sound and the text in place
                  // of a number for music is what gets refused.
                  return progress_file::Build(
                      save_format::Frame(Swap(std::string(text->text), "\"music\":0", "\"music\":\"loud\"")),
                      c.contents->prefs);
                }}),
    CaseName());

// typed is what the player enters; file is the name to use, or nullopt when the entry must be
// refused.
struct Name {
  const char* name;
  std::string typed;
  std::optional<std::string> file;
};

class SafeName : public ::testing::TestWithParam<Name> {};

// Calls the naming rule directly, with no game running.
TEST_P(SafeName, IsAPlainFileNameInTheFolderOrNone) {
  EXPECT_EQ(progress_file::SafeFileName(GetParam().typed), GetParam().file);
}

// "  a  " is trimmed and gains the extension, while "a.bistrova" does not gain a second one. Two
// dots are refused even inside a name, as in "a..b". The Control text is joined from two strings
// because "\x01b" would be read as the single character 0x1b.
INSTANTIATE_TEST_SUITE_P(Names, SafeName,
                         ::testing::Values(Name{"Plain", "my progress", "my progress.bistrova"},
                                           Name{"KeepsItsExtension", "a.bistrova", "a.bistrova"},
                                           Name{"Trimmed", "  a  ", "a.bistrova"},
                                           Name{"Chinese", "进度", "进度.bistrova"}, Name{"Empty", "   ", std::nullopt},
                                           Name{"Parent", "..", std::nullopt}, Name{"Climbs", "../x", std::nullopt},
                                           Name{"Dots", "a..b", std::nullopt}, Name{"Hidden", ".x", std::nullopt},
                                           Name{"Slash", "a/b", std::nullopt}, Name{"Backslash", "a\\b", std::nullopt},
                                           Name{"Control", std::string("a\x01") + "b", std::nullopt},
                                           Name{"NewLine", "a\nb", std::nullopt},
                                           Name{"TooLong", std::string(200, 'a'), std::nullopt}),
                         CaseName());

}  // namespace
}  // namespace bistrova::testing_support
