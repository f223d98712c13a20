#pragma once
// SDL's mouse, touch, key and game controller events into the engine's Input: window points become
// drawable pixels with the origin at the bottom left, SDL finger ids become small
// numbers (the lowest free one), and SDL's own mouse-from-touch and touch-from-mouse
// copies are dropped so a finger is not seen twice.
#include <SDL.h>

#include "app/window/finger_numbers.h"
#include "platform/input.h"
#include "platform/ui/gamepad_keys.h"

namespace bistrova::window {

class InputFeed {
 public:
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // True when e was an input event (fed to input or deliberately dropped).
  bool Handle(const SDL_Event& e, Input& input);
  // Ends every finger still down (the window lost focus mid-gesture).
  void CancelTouches(Input& input);
  int fingersDown() const { return fingers_.down(); }

  Vec2 FromWindow(float x, float y) const;      // window points, y down
  Vec2 FromNormalized(float x, float y) const;  // 0..1 across the window, y down

 private:
  int windowW_ = 1, windowH_ = 1, drawW_ = 1, drawH_ = 1;
  FingerNumbers fingers_;
  GamepadKeys pad_;
  float stickX_ = 0, stickY_ = 0;
};

}  // namespace bistrova::window
