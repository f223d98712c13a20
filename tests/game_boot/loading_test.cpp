// The loading scene: the interface language at boot, the three-second bar and when the
// game scene takes over.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/strings/strings.h"
#include "support/boot_support.h"
#include "core/loading.h"
#include "platform/localization.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova::testing_support {
namespace {

struct LanguageCase {
  const char* name;
  const char* locale;
  std::optional<int> chosen;  // a language picked in the settings and saved
  const char* language;
  int number;
  const char* loadingLine;
};

class BootLanguage : public BootTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(BootLanguage, DeviceLanguageUnlessThePlayerChoseOne) {
  const LanguageCase& c = GetParam();
  if (c.chosen) {
    GameData d = GameData::Packaged();
    d.isSetLanguage = true;
    d.setLanguageNum = *c.chosen;
    WriteSave(d);
  }
  SessionOptions o = Options();
  o.locale = c.locale;
  Boot(o);
  session().Step();
  EXPECT_EQ(Localization::Get().language(), c.language);
  EXPECT_EQ(GameData::Shared().setLanguageNum, c.number);
  auto* line = Find("LoadingUI/LoadingText")->GetComponent<Text>();
  EXPECT_EQ(line->text, c.loadingLine);
}

INSTANTIATE_TEST_SUITE_P(
    Boot, BootLanguage,
    ::testing::Values(LanguageCase{"TraditionalChinese", "zh_TW", std::nullopt, "Chinese", 0, "載入中…"},
                      LanguageCase{"HongKong", "zh_HK.UTF-8", std::nullopt, "Chinese", 0, "載入中…"},
                      LanguageCase{"Macao", "zh_MO", std::nullopt, "Chinese", 0, "載入中…"},
                      LanguageCase{"ChosenChineseOnTaiwanDevice", "zh_TW", 0, "Chinese", 0, "載入中…"},
                      LanguageCase{"SimplifiedChinese", "zh_CN.UTF-8", std::nullopt, "Chinese", 0, "加载中…"},
                      LanguageCase{"Arabic", "ar_EG", std::nullopt, "Arabic", 1, "جارٍ التحميل…"},
                      LanguageCase{"French", "fr_FR", std::nullopt, "English", 2, "Loading…"},
                      LanguageCase{"ChosenArabicOnChineseDevice", "zh_CN", 1, "Arabic", 1, "جارٍ التحميل…"},
                      LanguageCase{"ChosenEnglishOnArabicDevice", "ar_EG", 2, "English", 2, "Loading…"},
                      // A chosen number outside the three is no choice: the device decides.
                      LanguageCase{"ChosenUnknown", "zh_CN", 7, "Chinese", 0, "加载中…"}),
    CaseName{});

// Save language × device language × chosen in the settings: what the game scene speaks,
// what its settings show, and the number saved, which always names the language shown.
TEST_F(BootTest, TheLanguageShownIsTheLanguageSaved) {
  struct Device {
    const char* locale;
    int number;
  };
  const Device devices[] = {{"zh_TW", 0}, {"ar_EG", 1}, {"fr_FR", 2}};
  const char* names[] = {"Chinese", "Arabic", "English"};
  const char* startTexts[] = {"开始", "ابدأ", "Start"};
  const char* settingTexts[] = {"简体中文", "بالعربية", "English"};
  struct Saved {
    std::optional<int> number;  // none: no save file yet
    bool chosen;
  };
  std::vector<Saved> saves = {{std::nullopt, false}};
  for (int number : {0, 1, 2, 7})
    for (bool chosen : {false, true}) saves.push_back({number, chosen});

  for (const Device& device : devices) {
    for (const Saved& saved : saves) {
      // A chosen number outside the three (refused by the save reader) is no choice.
      const bool keepsChoice = saved.chosen && saved.number && *saved.number >= 0 && *saved.number < 3;
      const int expected = keepsChoice ? *saved.number : device.number;
      SCOPED_TRACE(std::string(device.locale) + " saved " + (saved.number ? std::to_string(*saved.number) : "none") +
                   (saved.chosen ? " chosen" : ""));
      std::error_code ec;
      fs::remove_all(data(), ec);
      if (saved.number) {
        GameData d = GameData::Packaged();
        d.setLanguageNum = *saved.number;
        d.isSetLanguage = saved.chosen;
        WriteSave(d);
      }
      SessionOptions o = Options();
      o.locale = device.locale;
      Boot(o);
      RunToGame();
      session().RunFor(0.1f);
      EXPECT_EQ(Localization::Get().language(), names[expected]);
      GameObject* ui = Find("MenuUI");
      ASSERT_NE(ui, nullptr);
      // The Chinese device here reads Traditional characters.
      const bool traditional = expected == 0 && device.number == 0;
      EXPECT_EQ(ui->Find("MenuPanel/StartBtn/Text")->GetComponent<Text>()->text,
                traditional ? "開始" : startTexts[expected]);
      EXPECT_EQ(ui->Find("SetPanel/GlobalSet/bg/Text")->GetComponent<Text>()->text,
                traditional ? "繁體中文" : settingTexts[expected]);
      EXPECT_EQ(director().gameData->setLanguageNum, expected);
      std::optional<GameData> after = ReadSave();
      ASSERT_TRUE(after.has_value());
      EXPECT_EQ(after->setLanguageNum, expected);
      EXPECT_EQ(after->isSetLanguage, keepsChoice);
      EXPECT_EQ(engine().callbackErrors(), 0);
    }
  }
}

struct BarFrame {
  double time;
  float value;
  std::string text;
};

// Frames of the loading scene until "Game" replaces it; returns the moment it did.
double WatchBar(Engine& e, std::vector<BarFrame>& frames) {
  auto* slider = GameObject::FindByName("LoadingUI/LoadingSlider")->GetComponent<Slider>();
  auto* text = GameObject::FindByName("LoadingUI/LoadingSlider/Percent")->GetComponent<Text>();
  Ref<Slider> bar = slider;
  while (e.time() < 12) {
    e.Step(GameSession::kFrame);
    if (!bar) return e.time();
    frames.push_back({e.time(), slider->value(), text->text});
  }
  ADD_FAILURE() << "the game scene never came";
  return -1;
}

// Readers of Traditional characters get every Chinese text in Traditional characters; the
// game and the save still speak of "Chinese", number 0.
TEST_F(BootTest, ChineseReadsInTraditionalCharactersOnTaiwanHongKongAndMacaoDevices) {
  for (const auto& row : content::StringTable()) EXPECT_FALSE(row.traditional.empty()) << row.key;
  struct Device {
    const char* locale;
    bool traditional;
  };
  for (const Device& device : {Device{"zh_TW", true}, Device{"zh_HK", true}, Device{"zh_MO.UTF-8", true},
                               Device{"zh_CN", false}, Device{"zh_SG", false}}) {
    SCOPED_TRACE(device.locale);
    LogCapture log;
    std::error_code ec;
    fs::remove_all(data(), ec);
    SessionOptions o = Options();
    o.locale = device.locale;
    Boot(o);
    RunToGame();
    session().RunFor(0.1f);
    Localization& localization = Localization::Get();
    EXPECT_EQ(localization.language(), "Chinese");
    EXPECT_EQ(localization.traditionalChinese(), device.traditional);
    for (const auto& row : content::StringTable())
      EXPECT_EQ(localization.Translate(row.key), device.traditional ? row.traditional : row.chinese) << row.key;
    GameObject* ui = Find("MenuUI");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Find("MenuPanel/StartBtn/Text")->GetComponent<Text>()->text, device.traditional ? "開始" : "开始");
    // The language switch names the Chinese table as it is written.
    EXPECT_EQ(ui->Find("SetPanel/GlobalSet/bg/Text")->GetComponent<Text>()->text,
              device.traditional ? "繁體中文" : "简体中文");
    EXPECT_EQ(localization.Translate("build_hint"),
              device.traditional ? "點按按鈕升級 · 拖曳查看餐廳" : "点击按钮升级 · 拖动查看餐厅");
    ASSERT_TRUE(ReadSave().has_value());
    EXPECT_EQ(ReadSave()->setLanguageNum, 0);
    EXPECT_FALSE(log.ContainsError("localization"));
  }
}

TEST_F(BootTest, ThePercentageTruncatesAndReachesOneHundredOnlyAtTheEnd) {
  EXPECT_EQ(Loading::PercentText(0.999f), "99%");
  EXPECT_EQ(Loading::PercentText(1.0f), "100%");
  // A slow load keeps the full bar on screen for a while.
  SessionOptions o = Options();
  o.asyncLoadSeconds = 3.5f;
  Boot(o);
  std::vector<BarFrame> frames;
  WatchBar(engine(), frames);
  ASSERT_GT(frames.size(), 150u);
  int last = 0;
  bool sawRoundingDifference = false;
  for (const BarFrame& f : frames) {
    ASSERT_EQ(f.text.back(), '%') << f.text;
    const int shown = std::stoi(f.text);
    const double exact = f.value * 100.0;
    EXPECT_LE(shown, exact + 1e-4) << "at " << f.time;
    EXPECT_GT(shown + 1, exact) << "at " << f.time;
    EXPECT_GE(shown, last) << "the bar never goes back";
    EXPECT_EQ(shown == 100, f.value >= 1.0f) << "at " << f.time;
    if (exact - shown >= 0.5) sawRoundingDifference = true;
    last = shown;
  }
  EXPECT_TRUE(sawRoundingDifference);
  EXPECT_EQ(frames.back().text, "100%");
}

struct ActivationCase {
  const char* name;
  float loadSeconds;
  double earliest, latest;  // when the game scene may replace the loading scene
};

class BarActivation : public BootTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(BarActivation, TheGameSceneWaitsForAFullBarAndForItsLoad) {
  const ActivationCase& c = GetParam();
  SessionOptions o = Options();
  o.asyncLoadSeconds = c.loadSeconds;
  Boot(o);
  std::vector<BarFrame> frames;
  const double shown = WatchBar(engine(), frames);
  EXPECT_GE(shown, c.earliest);
  EXPECT_LE(shown, c.latest);
  // Until the swap the loading scene stays, full once three seconds have gone by.
  for (const BarFrame& f : frames) {
    if (f.time > 3.05) {
      EXPECT_EQ(f.text, "100%") << "at " << f.time;
    }
  }
  ASSERT_TRUE(session().RunUntil([this] { return InGame(); }, 1));
}

INSTANTIATE_TEST_SUITE_P(Boot, BarActivation,
                         ::testing::Values(ActivationCase{"LoadsSooner", 0.1f, 3.0, 3.1},
                                           ActivationCase{"LoadsLater", 5.0f, 5.0, 5.1}),
                         CaseName{});

}  // namespace
}  // namespace bistrova::testing_support
