#pragma once
// The interface's authored animations: the start button's press squash, the cloud
// transition of the build view and the tutorial's pointing hands.
#include <span>

#include "platform/animator.h"
#include "platform/math.h"

namespace bistrova::content {

// Trigger "Start": a short squash of the object itself; a slow breath while idle.
AnimatorControllerPtr StartPressMotion();
// The clouds of the build view's transition, pinned to a side edge: parked just past it,
// drawn in to cover the screen.
struct CloudPart {
  const char* name;
  Vec2 anchor;
  Vec2 parked;
  Vec2 in;
};
std::span<const CloudPart> CloudParts();
// Trigger "MoveIn": the clouds sweep in from the screen edges, hold while the camera
// swings, and part again.
AnimatorControllerPtr CloudMotion();
// Triggers "Fold" (from the left dish down to the board, looping) and "Cut" (along the
// stage-three slider, one pass a second), for a hand pinned to the bottom centre.
AnimatorControllerPtr HudPointerMotion();
// The fold's two ends (the hand's centre in the 1080 x 1920 layout, above its bottom
// centre): the left dish and the board as a 9:16 window shows them; and where the hand's
// tip is from its centre.
constexpr Vec2 kFoldFrom{-145, 1132}, kFoldTo{55, 555};
constexpr Vec2 kPointerTip{-60, 66};
// Trigger "DragFood": a small hand presses an ingredient entry and drags it up.
AnimatorControllerPtr DragFoodMotion();
// Trigger "DragFoodToPlate": a hand carries from the first entry up to the left dish.
AnimatorControllerPtr DragToPlateMotion();

}  // namespace bistrova::content
