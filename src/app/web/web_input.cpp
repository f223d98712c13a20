#include "app/web/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace bistrova::web {
namespace {

constexpr const char* kCanvas = "#canvas";

// The browser numbers middle 1 and right 2, the engine the other way round, so the two swap.
// Further buttons, such as 3 for a side button, give nothing and are not queued.
std::optional<int> MouseButton(unsigned short b) {
  switch (b) {
    case 0:
      return 0;  // left
    case 2:
      return 1;  // right
    case 1:
      return 2;  // middle
    default:
      return std::nullopt;
  }
}

std::optional<Key> KeyOf(std::string_view code) {
  if (code == "Escape") return Key::Escape;
  if (code == "BrowserBack") return Key::Back;
  if (code == "Space") return Key::Space;
  if (code == "Enter" || code == "NumpadEnter") return Key::Enter;
  if (code == "ArrowUp") return Key::Up;
  if (code == "ArrowDown") return Key::Down;
  if (code == "ArrowLeft") return Key::Left;
  if (code == "ArrowRight") return Key::Right;
  if (code == "Tab") return Key::Tab;
  return std::nullopt;
}

// Mouse positions are taken relative to the canvas, whichever element heard the event.
Vec2 CanvasPoint(const WebInput& feed, const EmscriptenMouseEvent& e) {
  return feed.FromCss(static_cast<double>(e.targetX), static_cast<double>(e.targetY));
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& feed = *static_cast<WebInput*>(self);
  if (!feed.input()) return EM_FALSE;
  const Vec2 p = CanvasPoint(feed, *e);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    feed.input()->QueueMouseMove(p);
  } else if (auto b = MouseButton(e->button)) {
    feed.input()->QueueMouseButton(*b, type == EMSCRIPTEN_EVENT_MOUSEDOWN, p);
  }
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& feed = *static_cast<WebInput*>(self);
  if (!feed.input()) return EM_FALSE;
  const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                           : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                                : TouchPhase::Canceled;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers this event is not about. Without the test, lifting one finger
    // would end another that is still resting on the canvas.
    if (!t.isChanged) continue;
    feed.Touch(t.identifier, phase, feed.FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY)));
  }
  return EM_TRUE;  // no mouse copies, no scrolling or zooming of the page
}

// JavaScript inside: not for clang-format.
// clang-format off
// Whether the browser's focus is on a control of the page (not the page itself or the canvas).
EM_JS(int, bistrova_page_control_focused, (), {
  const a = document.activeElement;
  return a && a !== document.body && a !== document.documentElement && a !== Module.canvas ? 1 : 0;
});
// clang-format on

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& feed = *static_cast<WebInput*>(self);
  if (!feed.input() || e->repeat) return EM_FALSE;
  auto k = KeyOf(e->code);
  if (!k) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const bool pageKey = *k != Key::Escape && *k != Key::Back && bistrova_page_control_focused();
  if (pageKey) {
    // A release still reaches the game (its press may have come while the canvas had the
    // keys), but the browser keeps its own use of it (Space clicks a button on release).
    if (!down) feed.input()->QueueKey(*k, false);
    return EM_FALSE;
  }
  feed.input()->QueueKey(*k, down);
  return EM_TRUE;
}

}  // namespace

void WebInput::Listen(Input* input) {
  input_ = input;
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
  // A drag that ends outside the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  // A touch keeps reporting to the element it began on, so listening on the canvas is enough even
  // when the finger slides off it.
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  // Keys are heard on the window because a canvas receives them only while it has the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

void WebInput::SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight) {
  // Sizes are held at 1 or more, so a canvas laid out at zero size cannot make FromCss divide by
  // zero.
  cssW_ = std::max(1.0, cssWidth);
  cssH_ = std::max(1.0, cssHeight);
  drawW_ = std::max(1, drawableWidth);
  drawH_ = std::max(1, drawableHeight);
}

// Scales first, then flips y, since CSS counts down from the top. With a 400x300 CSS canvas and
// 800x600 drawable pixels, (100, 50) becomes (200, 600 - 100) = (200, 500).
Vec2 WebInput::FromCss(double x, double y) const {
  const double sx = drawW_ / cssW_, sy = drawH_ / cssH_;
  return {static_cast<float>(x * sx), static_cast<float>(drawH_ - y * sy)};
}

void WebInput::Touch(long identifier, TouchPhase phase, Vec2 p) {
  if (input_) fingers_.Touch(identifier, phase, p, *input_);
}

void WebInput::PollGamepads() {
  if (!input_ || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = emscripten_get_num_gamepads();
  for (int i = 0; i < kPads; ++i) {
    GamepadKeys& pad = pads_[static_cast<size_t>(i)];
    bool& seen = padSeen_[static_cast<size_t>(i)];
    EmscriptenGamepadEvent g{};
    if (i >= count || emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) {
      if (seen) pad.Release(*input_);
      seen = false;
      continue;
    }
    seen = true;
    const auto held = [&g](int b) { return b < g.numButtons && g.digitalButton[b]; };
    // The standard layout's A and B; its d-pad is buttons 12 to 15 (other layouts have no
    // agreed d-pad, their stick still moves the focus).
    pad.Button(PadButton::A, held(0), *input_);
    pad.Button(PadButton::B, held(1), *input_);
    if (std::string_view(g.mapping) == "standard") {
      pad.Button(PadButton::Up, held(12), *input_);
      pad.Button(PadButton::Down, held(13), *input_);
      pad.Button(PadButton::Left, held(14), *input_);
      pad.Button(PadButton::Right, held(15), *input_);
    }
    if (g.numAxes >= 2) pad.Stick(static_cast<float>(g.axis[0]), static_cast<float>(g.axis[1]), *input_);
  }
}

void WebInput::CancelTouches() {
  if (input_) fingers_.CancelAll(*input_);
}

}  // namespace bistrova::web
