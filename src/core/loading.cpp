#include "core/loading.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/base_utils.h"
#include "platform/application.h"
#include "platform/comfort.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova {

namespace {
constexpr const char* kLanguageNames[] = {"Chinese", "Arabic", "English"};
}

void Loading::Awake() {
  gameData = &GameData::Shared();
  BaseUtils::LoadReport report;
  BaseUtils::LoadGameData(*gameData, &report);
  // A chosen language whose number the reader refused names none of ours: no choice.
  languageRefused_ =
      std::find(report.refusedKeys.begin(), report.refusedKeys.end(), "setLanguageNum") != report.refusedKeys.end();
  GetLanguage();
  // The text size and the motion the player chose, before anything is drawn.
  if (Comfort* comfort = Comfort::GetOrNull()) comfort->ApplyPreferences();
}

void Loading::Start() {
  // The scene still loads without them; only the bar stays blank.
  if (!loadingSlider) Log::Error("Loading: no progress bar in the scene");
  if (!loadingPercentageText) Log::Error("Loading: no percentage text in the scene");
  StartCoroutine(LoadingScene());
}

void Loading::GetLanguage() {
  Localization& localization = Localization::Get();
  // Whichever language is chosen, Chinese reads in the device's own script.
  localization.SetTraditionalChinese(DeviceReadsTraditionalChinese(Application::localeOverride()));
  const int saved = gameData->setLanguageNum;
  const bool chosen = gameData->isSetLanguage;
  if (chosen) {
    if (saved >= 0 && saved < 3 && !languageRefused_) {
      localization.SetLanguage(kLanguageNames[saved]);
      return;
    }
    // A choice that names none of our languages is no choice: the device decides.
    const std::string number =
        languageRefused_ ? "the saved language number" : "language number " + std::to_string(saved);
    Log::Error("Loading: " + number + " is not one of ours; the device language is used and saved");
    gameData->isSetLanguage = false;
  }
  // This build never runs on Android: the device language comes from the locale.
  const std::string device = DeviceLanguageName(Application::localeOverride());
  int number = 2;
  if (device.find("Chinese") != std::string::npos)
    number = 0;
  else if (device.find("Arabic") != std::string::npos)
    number = 1;
  localization.SetLanguage(kLanguageNames[number]);
  gameData->setLanguageNum = number;
  // The game scene reads the save file again; it must name the language shown, or the
  // settings would offer one language while the texts speak another.
  std::error_code ec;
  if ((number != saved || chosen) && std::filesystem::exists(BaseUtils::gameDataTotalPath(), ec))
    BaseUtils::SaveGameData(*gameData);
}

std::string Loading::PercentText(float value) {
  return std::to_string(static_cast<int>(std::trunc(value * 100.0f))) + "%";
}

Routine Loading::LoadingScene() {
  op = SceneLoader::LoadSceneAsync(kGameScene);
  op->allowSceneActivation = false;
  co_await WaitForEndOfFrame{};
  Ref<Slider> bar = loadingSlider;
  Ref<Text> label = loadingPercentageText;
  std::shared_ptr<AsyncOperation> load = op;
  DOFloat(
      0.0f, 1.0f, kBarSeconds,
      [bar, label](float t) {
        if (bar) bar->SetValue(t);
        if (label) label->text = PercentText(t);
      },
      gameObject())
      .OnComplete([load] { load->allowSceneActivation = true; });
}

}  // namespace bistrova
