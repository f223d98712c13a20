/*
 * Translates SDL events into calls on Input, directly for mouse, keys and text, and through the
 * finger and gamepad helpers for touches and pads. SetSizes must be kept up to date, since every
 * pointer position is scaled by the sizes it stored. Handle returns true even for input it drops,
 * so false means only that the event is of another kind and left to the caller. The stick position
 * is remembered between events and shared by all pads.
 */
#include "app/window/input_feed.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/log.h"

namespace bistrova::window {
namespace {

// SDL counts left, middle, right as 1, 2, 3, while Input gets left, right, middle as 0, 1, 2, so
// subtracting one would swap the last two.
std::optional<int> MouseButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

// Works on key codes, which follow the keyboard layout, not on physical positions. Both Enter keys
// give the same result.
std::optional<Key> KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    default:
      return std::nullopt;
  }
}

std::optional<PadButton> PadButtonOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    default:
      return std::nullopt;
  }
}

}  // namespace

void InputFeed::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // The floor of 1 keeps FromWindow from dividing by zero.
  windowW_ = std::max(1, windowWidth);
  windowH_ = std::max(1, windowHeight);
  drawW_ = std::max(1, drawableWidth);
  drawH_ = std::max(1, drawableHeight);
}

Vec2 InputFeed::FromWindow(float x, float y) const {
  // The centre of the pointed-at point, scaled to pixels.
  const float sx = static_cast<float>(drawW_) / static_cast<float>(windowW_);
  const float sy = static_cast<float>(drawH_) / static_cast<float>(windowH_);
  // In an 800x600 window with a 1600x1200 drawable the scale is 2, so point (0, 0) becomes (1,
  // 1199): half a point in from the left and down from the top.
  return {(x + 0.5f) * sx, static_cast<float>(drawH_) - (y + 0.5f) * sy};
}

Vec2 InputFeed::FromNormalized(float x, float y) const {
  // Clamped first, so a finger reported just outside the window lands on its edge. With a
  // 1600x1200 drawable, (0.25, 0.25) becomes (400, 900).
  return {Clamp01(x) * static_cast<float>(drawW_), (1.0f - Clamp01(y)) * static_cast<float>(drawH_)};
}

bool InputFeed::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.QueueMouseMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      // Further mouse buttons have no number here and are dropped.
      if (auto b = MouseButton(e.button.button)) {
        input.QueueMouseButton(*b, e.type == SDL_MOUSEBUTTONDOWN,
                               FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      const Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
      const TouchPhase phase = e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                               : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                            : TouchPhase::Ended;
      // The event's finger id is passed on as it is; the small number Input sees is chosen inside
      // fingers_.
      fingers_.Touch(e.tfinger.fingerId, phase, p, input);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held backspace keeps deleting; other keys act once.
      if (e.key.repeat && !(input.typing() && e.key.keysym.sym == SDLK_BACKSPACE)) return true;
      // The typed space itself still arrives, as an SDL_TEXTINPUT event.
      const auto k = KeyOf(e.key.keysym.sym);
      // While a text field takes the typing, a space is a character, not a press.
      if (!k || (input.typing() && *k == Key::Space)) return true;
      // Only a repeating backspace gets this far with repeat set. Releasing it first makes the
      // press that follows a new one, where a second press in a row would look like the key still
      // being held.
      if (e.key.repeat) input.QueueKey(*k, false);
      input.QueueKey(*k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_TEXTINPUT:
      // Text that comes while no field is typing is dropped.
      if (input.typing()) input.QueueText(e.text.text);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // Opened for its events; SDL closes it when the pad goes or the subsystem ends.
      if (!SDL_GameControllerOpen(e.cdevice.which))
        Log::Info("game controller " + std::to_string(e.cdevice.which) + ": " + SDL_GetError());
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Here which is the pad's instance id, while in the added event it is a device index, so the
      // two must not be mixed.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
      // Zeroed so that the next axis event, which brings one axis only, is not paired with a value
      // left by the removed pad.
      stickX_ = stickY_ = 0;
      pad_.Release(input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = PadButtonOf(e.cbutton.button)) pad_.Button(*b, e.type == SDL_CONTROLLERBUTTONDOWN, input);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      // The raw range is -32768 to 32767, so full right gives exactly 1 and full left a hair
      // beyond -1.
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stickX_ = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        stickY_ = v;
      else
        return true;
      // Each event carries a single axis, so the other one is sent along from the last event that
      // set it.
      pad_.Stick(stickX_, stickY_, input);
      return true;
    }
    default:
      return false;
  }
}

void InputFeed::CancelTouches(Input& input) { fingers_.CancelAll(input); }

}  // namespace bistrova::window
