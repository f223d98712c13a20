#pragma once
// Restaurant upgrades: restores the item looks from the stored levels, counts the total
// build level, shows price bubbles and buys levels.
#include <string>
#include <vector>

#include "upgrades/build_types.h"
#include "core/game_data.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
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
  // Raising an item from level L costs kBasePrice + kPriceStep * L.
  static constexpr int kBasePrice = 1500;
  static constexpr int kPriceStep = 500;
  static int Price(int level) { return kBasePrice + kPriceStep * level; }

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
  // The engine's event system (it lives as long as the engine).
  EventSystem* _mEventSystem = nullptr;
  // The build view's canvas: the hit test reports only its elements.
  Ref<Canvas> gra;
  static Ref<BuildManager> instence;
  std::vector<Ref<GameObject>> list;
  std::string buildName;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowPriceOnClick();
  void UpgradeOnClick();
  void CountBuildLevelNum();
  void BuildTimeRewardUiShow();
  void AdMove();
  // Elements of the build view's canvas under a screen point, front first.
  std::vector<Ref<GameObject>> GraphicRaycaster(Vec2 pos);

 private:
  void CloseBubbles();
  // The stored level of an item, kept within what its object can show.
  int StoredLevel(const std::string& key, const GameObject& item);
  // Raises stored item levels, first items first, until they add up to the saved total.
  void RaiseLevelsTo(int recorded);
};

}  // namespace bistrova
