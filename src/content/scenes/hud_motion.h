#pragma once
// The interface's authored animations: the start button's press squash, the cloud
// transition of the build view and the tutorial's pointing hands.
#include "platform/animator.h"

namespace bistrova::content {

// Trigger "Start": a short squash of the object itself; a slow breath while idle.
AnimatorControllerPtr StartPressMotion();
// Trigger "MoveIn": the clouds "CloudLeft", "CloudLeft2", "CloudRight" and "CloudRight2"
// sweep in from the screen edges, hold while the camera swings, and part again.
AnimatorControllerPtr CloudMotion();
// Triggers "Fold" (from the left dish down to the board, looping) and "Cut" (along the
// stage-three slider, one pass a second), for a hand pinned to the bottom centre.
AnimatorControllerPtr HudPointerMotion();
// Trigger "DragFood": a small hand presses an ingredient entry and drags it up.
AnimatorControllerPtr DragFoodMotion();
// Trigger "DragFoodToPlate": a hand carries from the first entry up to the left dish.
AnimatorControllerPtr DragToPlateMotion();

}  // namespace bistrova::content
