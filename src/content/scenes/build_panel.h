#pragma once
// The build view's interface under "MenuUI": "BuildPanel" with its close button, hint line
// and the timed-reward block "TimeReward" ("levelCoin", "levelNum"), and the pointing
// hand "finger" on the coin advert button "Coin/AdBtn" that hints at free coins.
#include "platform/object.h"

namespace bistrova::content {

// Fills the panel (made if missing; pieces already there are kept and wired).
GameObject* BuildBuildPanel(GameObject* menu);

}  // namespace bistrova::content
