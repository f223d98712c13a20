#pragma once
// Stage one's ingredient canvas: the list "Image/FoodList/Viewport/Content" with its first
// entry's drag hint (child 1), and the pointer "finger" that shows the way to the plate.
#include "platform/object.h"

namespace bistrova::content {

// A hidden screen canvas root with its own scaler; the HUD shows it when an order starts.
GameObject* BuildPlateCanvas();

// Where the ingredient panel's middle stands, in canvas units above its canvas's bottom: on
// a screen wider than tall it goes down to the bottom, leaving the room above it to the
// dishes. The canvas is 1080 x 1920 units, fitted whole into the area above the banner.
inline constexpr float kFoodPanelY = 630;
inline constexpr float kFoodPanelWideY = 230;
inline constexpr float kFoodPanelHeight = 430;
// The lower edge of the step bar over stage one, in the same units below the top.
inline constexpr float kStepBarBottom = 225;
// Screen pixels per unit of such a canvas.
float PlateCanvasScale(float width, float height);

}  // namespace bistrova::content
