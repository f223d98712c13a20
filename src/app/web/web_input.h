#pragma once
// The page's mouse, touch and key events into the engine's Input: CSS pixels on the canvas
// become drawable pixels with the origin at the bottom left, the browser's touch identifiers
// become small numbers (the lowest free one). Touch handlers stop the browser's own
// mouse-from-touch copies, so a finger is not seen twice.
#include "app/window/finger_numbers.h"
#include "platform/input.h"

namespace bistrova::web {

class WebInput {
 public:
  // Starts listening on the canvas (and on the window for releases outside it).
  void Listen(Input* input);
  void SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight);
  // Ends every finger still down (the page was hidden mid-gesture).
  void CancelTouches();

  // Public for the C callbacks.
  Vec2 FromCss(double x, double y) const;
  void Touch(long identifier, TouchPhase phase, Vec2 p);
  Input* input() const { return input_; }

 private:
  Input* input_ = nullptr;
  double cssW_ = 1, cssH_ = 1;
  int drawW_ = 1, drawH_ = 1;
  window::FingerNumbers fingers_;
};

}  // namespace bistrova::web
