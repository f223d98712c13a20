#pragma once
// Interface widgets driven by the event system: buttons, toggles, sliders, scroll views.
#include <functional>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace bistrova {

// Base of the pressable widgets: the interactable flag and its look on the target graphic.
class Selectable : public Behaviour {
 public:
  // The graphic tinted by the widget's state; none: the Graphic on this object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 1};

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // The tint the target graphic is drawn with now.
  Color currentTint() const;
  bool isPressed() const { return pressed_; }

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }

 protected:
  // Whether the widget answers the pointer now.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  void ApplyTint();

 private:
  Graphic* Target() const;
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;
  // Shown (enabled) while on; optional.
  Ref<Graphic> graphic;
  // Keeps at most one toggle of the group on.
  Ref<ToggleGroup> group;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // notifies when it changes
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = false;
};

class ToggleGroup : public Component {
 public:
  // Whether clicking the toggle that is on may turn it off.
  bool allowSwitchOff = false;
};

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  // Stretched from the start of the track to the value; optional.
  Ref<GameObject> fillRect;
  // Placed at the value along the track (its parent's rect); optional.
  Ref<GameObject> handleRect;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to [minValue, maxValue]; notifies when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override {}
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  // Sets the value from a screen point along the track; keeps the press offset on the handle.
  void FollowPointer(const PointerEventData& e);
  GameObject* Track() const;
  float value_ = 0.0f;
  float handleOffset_ = 0.0f;  // along the track, in its local units
};

// A point of the slider's track at fraction t of its travel (beyond 1: past its far end),
// in the track's own space; *track is the object it lies in (the handle's parent).
Vec3 SliderTrackPoint(const Slider& slider, float t, const GameObject** track);

// Drags its content inside the viewport, clamped so the content never leaves a gap
// (no inertia, no elastic overshoot).
class ScrollRect : public Behaviour {
 public:
  Ref<GameObject> content;
  Ref<GameObject> viewport;  // none: this object
  bool horizontal = true;
  bool vertical = true;
  UIEvent<Vec2> onValueChanged;  // normalised position after each move

  // 0 = left/bottom edge of the content in view, 1 = right/top edge.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override {}

 private:
  GameObject* View() const;
  bool LocalPoint(Vec2 screen, const PointerEventData& e, Vec2& out) const;
  void Clamp();
  Vec3 contentStart_;
  Vec2 pointerStart_;
  bool dragOk_ = false;
};

// Clips the pointer to this rect for everything under it (the renderer may clip drawing
// to it as well).
class RectMask2D : public Component {};

}  // namespace bistrova
