#pragma once
// The restaurant around the shop, as the build view sees it: the seventeen items with a
// look per level, the guests at the tables, the world-space upgrade buttons, the car and
// the cloud on their routes, the garden and the road; and the build-view pan of the main
// camera.
#include "platform/object.h"

namespace bistrova {
class BuildManager;
class ResourceStore;
}  // namespace bistrova

namespace bistrova::content {

inline constexpr const char* kBuildEffectTemplate = "BuildEffect";

struct Restaurant {
  // Shown only while the build view is open (the HUD's `build`): holds the upgrade buttons.
  GameObject* buildOpen = nullptr;
  BuildManager* manager = nullptr;
};

// menu is the interface root "MenuUI" (its "BuildPanel/TimeReward" block shows the
// totals); mainCamera gets the build-view pan (disabled until the build view opens).
Restaurant BuildRestaurant(GameObject* menu, GameObject* mainCamera);

// The sparkle burst of a purchase; BuildRestaurant registers it when the store lacks it.
void RegisterBuildEffect(ResourceStore& store);

}  // namespace bistrova::content
