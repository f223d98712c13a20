#pragma once
// A gamepad as the focus ring's keys: the d-pad and the left stick are the arrows, A is
// Enter and B is Escape. Both front ends feed their pads through this, so a pad's presses
// reach the game (and a recording) as the same key events a keyboard's do.
#include "platform/input.h"

namespace bistrova {

enum class PadButton { Up, Down, Left, Right, A, B };

class GamepadKeys {
 public:
  // The stick counts as pushed past this and as let go again below kStickRelease, so a
  // stick resting near the edge does not chatter.
  static constexpr float kStickPush = 0.6f;
  static constexpr float kStickRelease = 0.3f;

  void Button(PadButton button, bool down, Input& input);
  // The left stick: x to the right, y downwards, each -1 to 1.
  void Stick(float x, float y, Input& input);
  // The pad went away: lets go of everything it held.
  void Release(Input& input);

 private:
  void Axis(float v, int& held, Key negative, Key positive, Input& input);
  bool buttons_[6] = {};
  int stickX_ = 0, stickY_ = 0;  // -1, 0 or 1: which way the stick holds an arrow
};

}  // namespace bistrova
