#pragma once
// The page's mouse, touch and key events into the engine's Input: CSS pixels on the canvas
// become drawable pixels with the origin at the bottom left, the browser's touch identifiers
// become small numbers (the lowest free one). Touch handlers stop the browser's own
// mouse-from-touch copies, so a finger is not seen twice.
//
// Keys: the game takes them unless the browser's focus is on one of the page's own controls
// (a screen reader's button, a notice's button, full screen). There Tab, Enter, Space and the
// arrows are the browser's, so a reader moves and presses its way; Escape still goes back in
// the game. Gamepads (the Gamepad API, read each frame) are the focus ring's keys, as SDL's
// controllers are on the desktop.
#include <array>

#include "app/window/finger_numbers.h"
#include "platform/input.h"
#include "platform/ui/gamepad_keys.h"

namespace bistrova::web {

class WebInput {
 public:
  // Starts listening on the canvas (and on the window for releases outside it).
  void Listen(Input* input);
  void SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight);
  // Ends every finger still down (the page was hidden mid-gesture).
  void CancelTouches();
  // Reads the gamepads (before each stepped frame) into key events.
  void PollGamepads();

  // Public for the C callbacks.
  Vec2 FromCss(double x, double y) const;
  void Touch(long identifier, TouchPhase phase, Vec2 p);
  Input* input() const { return input_; }

 private:
  Input* input_ = nullptr;
  double cssW_ = 1, cssH_ = 1;
  int drawW_ = 1, drawH_ = 1;
  window::FingerNumbers fingers_;
  static constexpr int kPads = 4;
  std::array<GamepadKeys, kPads> pads_{};
  std::array<bool, kPads> padSeen_{};
};

}  // namespace bistrova::web
