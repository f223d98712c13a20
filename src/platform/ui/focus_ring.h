#pragma once
// Keyboard and gamepad focus over the elements that take a press (PressableElements).
//
// The ring appears once a key is used and goes away when a finger or the mouse is used.
// Tab and Down/Right step forward in reading order (right to left under a right-to-left
// language), Up/Left step back; Enter or Space presses the focused element, Escape goes
// back (presses the acting backdrop, else the element marked FocusBack). Every press is
// made as a finger would make it: touch events queued through the input module, so the
// game sees nothing it would not see from a finger, and a recording that carries the keys
// plays the same presses again (the ring's own touches are queued unheard).
//
// An element that takes only a drag (an ingredient in the list, a piece on a dish) is
// picked with Enter and dropped with Enter on the focused target: the finger carries it
// there. A slider is pushed to its end with Enter. Objects outside the interface join the
// ring through a FocusTarget.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/pressables.h"

namespace bistrova {

// A scene object outside the interface that the ring visits: a place to drop what was
// picked, or (with a drag handler on it) something to pick.
class FocusTarget : public Component {
 public:
  // Where the finger goes, in screen points; unset: the object's position as the main
  // camera sees it. A carried piece may hang off the finger: the aim can follow it.
  std::function<bool(Vec2& screenPoint)> aim;
  // Frames the finger holds still over the target before letting go.
  int holdFrames = 8;
  // Picked with Enter and carried to the next stop pressed, as a finger drags it.
  bool carried = false;
};

// Marks the element Escape presses when no backdrop is listed (a panel's close button).
class FocusBack : public Component {};

class FocusRing : public EngineModule {
 public:
  static constexpr int kFinger = 7;  // the finger the ring presses with

  // The module of the current engine, or null.
  static FocusRing* Get();

  // What the ring visits now, in its order: the pressable elements and the focus targets.
  std::vector<PressableElement> Stops(Engine& engine) const;

  bool shown() const { return shown_; }
  GameObject* focused() const { return focused_.get(); }
  GameObject* picked() const { return picked_.get(); }
  // The focused element's area, window pixels from the top-left (for the drawn ring).
  WindowRect focusedRect() const { return focusedRect_; }
  // Whether the ring's finger is still carrying out a press or a drag.
  bool busy() const { return !steps_.empty(); }

  // A press from outside the keys (a screen reader's button for the element): done in a
  // coming frame as Enter on the focused element would do it (a drag-only element is
  // picked, the next press carries it there), once the finger is free. Unlike a key's,
  // its touches are heard by the input's listeners, so a recording keeps them. An element
  // no longer among the stops by then is not pressed.
  void RequestPress(GameObject* element);
  // Shows the ring on the element in a coming frame, in turn with the presses asked for
  // (the reader's own focus moved onto its button), pressing nothing.
  void RequestFocus(GameObject* element);

  void PreUpdate() override;

 private:
  struct Step {
    enum class Kind { Touch, Aim } kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Moved;
    Vec2 position;
    Ref<GameObject> aimAt;  // Aim: moves towards the target's aim
    bool heard = false;     // queued for the listeners too (a press from outside)
  };
  void Move(Engine& engine, int by);
  void Press(Engine& engine, const PressableElement& e);
  void Back(Engine& engine);
  void Drop(Engine& engine, const PressableElement& target);
  void Feed(Engine& engine);
  void TakeRequest(Engine& engine);

  bool shown_ = false;
  Ref<GameObject> focused_;
  WindowRect focusedRect_;
  Ref<GameObject> picked_;
  Vec2 pickedPoint_;
  Vec2 finger_;
  std::deque<Step> steps_;
  struct Request {
    Ref<GameObject> element;
    bool press = true;
  };
  std::deque<Request> requests_;
};

}  // namespace bistrova
