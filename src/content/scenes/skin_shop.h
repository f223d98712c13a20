#pragma once
// The skin shop: its panel under "MenuUI/Shop/Plane", the skin looks of the restaurant
// ("SkinPlane", one child per skin id) and the matching serving boards.
#include "platform/object.h"

namespace bistrova {
class SkinController;
}

namespace bistrova::content {

inline constexpr int kSkinCount = 9;
inline constexpr const char* kSkinPlaneName = "SkinPlane";

// A scene root with one hidden look per skin, in skin order; the shop shows the selected one.
GameObject* BuildSkinPlane();

// Fills the shop's "Plane" (made here if missing; pieces already there are kept) with the
// skin list, the unlock and advert buttons, the coin figure, the input mask and the close
// button, and wires the shop's controller on shop (added if missing) to them and to
// skinPlane.
SkinController* BuildSkinShop(GameObject* shop, GameObject* skinPlane);

// Gives the boards under "SettlePallet" the looks of the skins, board n for skin n; boards
// missing from the set are made (hidden).
void DressServingBoards(GameObject* settlePallet);

}  // namespace bistrova::content
