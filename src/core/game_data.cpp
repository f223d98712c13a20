/*
 * Supplies the starting record and the single shared instance, which is built on first use and
 * later reset by assignment, so its address never changes.
 */
#include "core/game_data.h"

#include "core/foods_type.h"

namespace bistrova {

GameData GameData::Packaged() {
  GameData d;
  d.orderCount = 0;
  d.levelNum = 1;
  d.coinNum = 0;
  d.plateNum = 2;
  d.newIn = false;
  d.foodName.assign(kFoodsTypeNames.begin(), kFoodsTypeNames.end());
  d.count = 0;
  d.eachPart = {0, 0, 0};
  // Index 2 is English in Loading, which picks by device while isSetLanguage is false.
  d.setLanguageNum = 2;
  d.isSetLanguage = false;
  d.isLine = false;
  d.time = 0.0f;
  d.music = 0;
  d.sound = 0;
  d.buildAllLevelNum = 0;
  return d;
}

GameData& GameData::Shared() {
  static GameData shared = Packaged();
  return shared;
}

void GameData::ResetSharedForTesting() { Shared() = Packaged(); }

}  // namespace bistrova
