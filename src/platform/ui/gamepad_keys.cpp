/*
 * Turns pad button and stick reports into key events, remembering what each button and stick axis
 * last held so that only changes are queued.
 */
#include "platform/ui/gamepad_keys.h"

namespace bistrova {

namespace {

Key KeyOf(PadButton b) {
  switch (b) {
    case PadButton::Up:
      return Key::Up;
    case PadButton::Down:
      return Key::Down;
    case PadButton::Left:
      return Key::Left;
    case PadButton::Right:
      return Key::Right;
    case PadButton::A:
      return Key::Enter;
    case PadButton::B:
      return Key::Escape;
  }
  return Key::Escape;
}

}  // namespace

void GamepadKeys::Button(PadButton button, bool down, Input& input) {
  bool& held = buttons_[static_cast<int>(button)];
  // A repeated report ends here, so Release can pass every button through and queue key-ups just
  // for those still down.
  if (held == down) return;
  held = down;
  input.QueueKey(KeyOf(button), down);
}

void GamepadKeys::Axis(float v, int& held, Key negative, Key positive, Input& input) {
  int now = held;
  if (held == 0) {
    if (v >= kStickPush) now = 1;
    if (v <= -kStickPush) now = -1;
  } else if (v * static_cast<float>(held) < kStickRelease) {
    // Held at 1, a reading of 0.4 keeps the arrow, 0.2 lets it go, and -0.8 switches straight to
    // -1, queuing the release of positive before the press of negative.
    now = v >= kStickPush ? 1 : v <= -kStickPush ? -1 : 0;
  }
  if (now == held) return;
  if (held != 0) input.QueueKey(held > 0 ? positive : negative, false);
  if (now != 0) input.QueueKey(now > 0 ? positive : negative, true);
  held = now;
}

void GamepadKeys::Stick(float x, float y, Input& input) {
  if (!(x == x) || !(y == y)) return;  // NaN from a broken driver: ignored
  Axis(x, stickX_, Key::Left, Key::Right, input);
  Axis(y, stickY_, Key::Up, Key::Down, input);
}

void GamepadKeys::Release(Input& input) {
  for (int i = 0; i < 6; ++i) Button(static_cast<PadButton>(i), false, input);
  Stick(0, 0, input);
}

}  // namespace bistrova
