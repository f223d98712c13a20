#pragma once
// Restaurant upgrades: restores the item looks from the stored levels, counts the total
// build level, shows price bubbles and buys levels.
#include <string>
#include <vector>

#include "build/build_types.h"
#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace bistrova {

// Tags an upgrade button with the item it upgrades.
class BuildType : public Component {
 public:
  BuildTypes buildType = BuildTypes::table0;
};

// Keeps world-space elements of the build view turned towards the camera.
class BuildPlus : public Behaviour {
 public:
  void LateUpdate() override;
};

class BuildManager : public Behaviour {
 public:
  Ref<GameObject> currentBtn;
  int currentLevel = 0;
  Ref<GameObject> allBuildHuman;
  int location = 0;
  GameData* buildGameData = nullptr;
  Ref<GameObject> buildTimeUi;
  Ref<GameObject> buildUi;
  Ref<GameObject> upBuild;
  int rewardNum = 0;
  Ref<Text> buildCoinText;
  Ref<GameObject> coinAd;
  static Ref<BuildManager> instence;
  std::vector<GameObject*> list;
  std::string buildName;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowPriceOnClick();
  void UpgradeOnClick();
  void CountBuildLevelNum();
  void BuildTimeRewardUiShow();
  void AdMove();
  std::vector<GameObject*> GraphicRaycaster(Vec2 pos);
};

}  // namespace bistrova
