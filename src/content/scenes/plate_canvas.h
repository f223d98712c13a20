#pragma once
// Stage one's ingredient canvas: the list "Image/FoodList/Viewport/Content" with its first
// entry's drag hint (child 1), and the pointer "finger" that shows the way to the plate.
#include "platform/object.h"

namespace bistrova::content {

// A hidden screen canvas root with its own scaler; the HUD shows it when an order starts.
GameObject* BuildPlateCanvas();

}  // namespace bistrova::content
