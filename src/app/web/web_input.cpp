#include "app/web/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace bistrova::web {
namespace {

constexpr const char* kCanvas = "#canvas";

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
    if (!t.isChanged) continue;
    feed.Touch(t.identifier, phase, feed.FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY)));
  }
  return EM_TRUE;  // no mouse copies, no scrolling or zooming of the page
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& feed = *static_cast<WebInput*>(self);
  if (!feed.input() || e->repeat) return EM_FALSE;
  auto k = KeyOf(e->code);
  if (!k) return EM_FALSE;
  feed.input()->QueueKey(*k, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

}  // namespace

void WebInput::Listen(Input* input) {
  input_ = input;
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
  // A drag that ends outside the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

void WebInput::SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight) {
  cssW_ = std::max(1.0, cssWidth);
  cssH_ = std::max(1.0, cssHeight);
  drawW_ = std::max(1, drawableWidth);
  drawH_ = std::max(1, drawableHeight);
}

Vec2 WebInput::FromCss(double x, double y) const {
  const double sx = drawW_ / cssW_, sy = drawH_ / cssH_;
  return {static_cast<float>(x * sx), static_cast<float>(drawH_ - y * sy)};
}

void WebInput::Touch(long identifier, TouchPhase phase, Vec2 p) {
  if (input_) fingers_.Touch(identifier, phase, p, *input_);
}

void WebInput::CancelTouches() {
  if (input_) fingers_.CancelAll(*input_);
}

}  // namespace bistrova::web
