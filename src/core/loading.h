#pragma once
// The loading scene's controller: reads the save, applies the interface language and
// loads the game scene behind a fixed three-second progress bar.
#include <memory>

#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace bistrova {

class Slider;
class Text;

class Loading : public Behaviour {
 public:
  Ref<Slider> loadingSlider;
  Ref<Text> loadingPercentageText;
  std::shared_ptr<AsyncOperation> op;
  GameData* gameData = nullptr;

  static constexpr int kGameScene = 1;
  static constexpr float kBarSeconds = 3.0f;

  void Awake() override;
  void Start() override;

  void GetLanguage();
  Routine LoadingScene();

  // The bar's label for a progress value: the whole per cent, truncated, and "%".
  static std::string PercentText(float value);

 private:
  bool languageRefused_ = false;  // the save's language number was refused by the reader
};

}  // namespace bistrova
