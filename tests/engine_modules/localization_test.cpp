// Localised texts and the device language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/engine_fixtures.h"
#include "platform/localization.h"
#include "platform/log.h"

namespace bistrova {
namespace {

// Checks that text components with a localization key show the entry for the current language, and
// that locale strings map to language names. The fixture fills the shared Localization tables,
// then the tests make texts, switch language and step the engine to see when the text changes. A
// second group calls DeviceLanguageName with an argument or with environment variables that
// ScopedEnv sets and puts back. Localization::Get() and the process environment are shared state,
// so the order of the calls matters.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localization& l = Localization::Get();
    l.AddTable("English", {{"start", "Start"}, {"coins", "Coins"}});
    l.AddTable("Chinese", {{"start", "开始"}, {"coins", "金币"}});
    // Arabic has no "coins" entry, and the fallback tests depend on that gap.
    l.AddTable("Arabic", {{"start", "ابدأ"}});
  }
  // The key doubles as the object's name. The text stays unfilled here; a frame or a language
  // change fills it in.
  Text* MakeText(const char* key, GameObject* parent = nullptr) {
    auto* t = GameObject::Create(key, parent)->AddComponent<Text>();
    t->localizationKey = key;
    return t;
  }
  Engine engine;
};

TEST_F(LocalizationTest, TextsFollowTheLanguageAtOnce) {
  Text* start = MakeText("start");
  GameObject* hidden = GameObject::Create("panel");
  hidden->SetActive(false);
  Text* coins = MakeText("coins", hidden);  // inactive texts follow too
  Text* plain = GameObject::Create("plain")->AddComponent<Text>();
  plain->text = "123";
  engine.Step(1 / 60.0f);
  EXPECT_EQ(start->text, "Start");
  EXPECT_EQ(coins->text, "Coins");

  Localization& l = Localization::Get();
  l.SetLanguage("Chinese");
  EXPECT_EQ(start->text, "开始");  // no frame needed
  EXPECT_EQ(coins->text, "金币");
  EXPECT_FALSE(l.isRightToLeft());
  l.SetLanguage("Arabic");
  EXPECT_TRUE(l.isRightToLeft());
  EXPECT_EQ(start->text, "ابدأ");
  EXPECT_EQ(plain->text, "123");  // no key: left alone

  // A text made later, and a key changed later, are filled in before the frame is drawn.
  Text* late = MakeText("start");
  start->localizationKey = "coins";
  engine.Step(1 / 60.0f);
  EXPECT_EQ(late->text, "ابدأ");
  EXPECT_EQ(start->text, "coins");  // no Arabic entry: the key shows
}

TEST_F(LocalizationTest, MissingEntryShowsTheKeyAndIsLoggedOnce) {
  // Must exist before the first lookup of the key, or the one expected line would be missed.
  LogCapture log;
  Localization::Get().SetLanguage("Arabic");
  Text* a = MakeText("coins");
  Text* b = MakeText("coins");
  engine.RunFrames(3);
  EXPECT_EQ(a->text, "coins");
  EXPECT_EQ(b->text, "coins");
  EXPECT_EQ(Localization::Get().Translate("coins"), "coins");
  int lines = 0;
  // Each match adds 1. The quotes in the pattern keep out lines that merely contain the word.
  for (auto& l : log.lines()) lines += l.level == LogLevel::Error && l.text.find("\"coins\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(LocalizationTest, DestroyedTextsAreForgotten) {
  Text* t = MakeText("start");
  Destroy(t->gameObject());
  engine.Step(1 / 60.0f);
  Localization::Get().SetLanguage("Chinese");  // must not touch the destroyed text
  engine.Step(1 / 60.0f);
  EXPECT_EQ(engine.callbackErrors(), 0);
}

struct LocaleCase {
  const char* locale;
  const char* name;
};

// Encoding and modifier suffixes do not matter: "de_DE.ISO-8859-15@euro" gives German. For Chinese
// the region decides, and unknown languages give English.
const LocaleCase kLocales[] = {
    {"zh_CN", "Chinese (Simplified)"},
    {"zh_TW", "Chinese (Traditional)"},
    {"zh_HK.UTF-8", "Chinese (Traditional)"},
    {"zh_SG", "Chinese (Simplified)"},
    {"zh", "Chinese (Simplified)"},
    {"zh-Hant-TW", "Chinese (Traditional)"},
    {"ar_EG", "Arabic"},
    {"ar_SA.UTF-8", "Arabic"},
    {"ar", "Arabic"},
    {"fr_FR", "French"},
    {"de_DE@euro", "German"},
    {"de_DE.ISO-8859-15@euro", "German"},
    {"es_MX", "Spanish"},
    {"ja_JP.UTF-8", "Japanese"},
    {"ko_KR", "Korean"},
    {"ru_RU", "Russian"},
    {"pt_BR", "Portuguese"},
    {"it_IT", "Italian"},
    {"tr_TR", "Turkish"},
    {"en_US.UTF-8", "English"},
    {"C", "English"},
    {"C.UTF-8", "English"},
    {"POSIX", "English"},
    {"xx_YY", "English"},
    {"", "English"},
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Not copied, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // Empty optional means the variable was unset, which differs from set to an empty string.
  std::optional<std::string> old_;
};

TEST(DeviceLanguageTest, LocaleTable) {
  // Clears the host's own settings, so that LANG alone decides below.
  ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
  for (const LocaleCase& c : kLocales) {
    EXPECT_EQ(DeviceLanguageName(std::string(c.locale)), c.name) << c.locale;
    // The same locale from the environment.
    ScopedEnv fromEnv("LANG", c.locale);
    EXPECT_EQ(DeviceLanguageName(std::nullopt), c.name) << c.locale;
  }
}

TEST(DeviceLanguageTest, ArgumentThenFirstNonEmptyVariable) {
  ScopedEnv all("LC_ALL", ""), messages("LC_MESSAGES", "ar_EG.UTF-8"), lang("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(DeviceLanguageName(std::string("zh_TW")), "Chinese (Traditional)");
  EXPECT_EQ(DeviceLanguageName(std::nullopt), "Arabic");  // LC_ALL is empty
  {
    ScopedEnv set("LC_ALL", "de_DE");
    EXPECT_EQ(DeviceLanguageName(std::nullopt), "German");
  }
  // Shadows the outer guard. Destruction runs in reverse, so this one puts back "ar_EG.UTF-8"
  // before the outer one restores the original state.
  ScopedEnv unsetMessages("LC_MESSAGES", nullptr);
  EXPECT_EQ(DeviceLanguageName(std::nullopt), "French");
  ScopedEnv unsetLang("LANG", nullptr);
  EXPECT_EQ(DeviceLanguageName(std::nullopt), "English");
}

}  // namespace
}  // namespace bistrova
