/*
 * Turns pointer presses, clicks and drags into widget state, and that state into tints, enabled
 * graphics, rect anchors and content positions. The pressable widgets share one pressed and
 * interactable state, which decides the tint and whether a press or click is acted on. Toggles and
 * sliders send changes from the pointer and from code through a single Set, which stores the value
 * before listeners hear of it. The scroll view measures its content in the view's local space,
 * moves it and then clamps it, so drag listeners get the corrected position.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova {

// ---------------------------------------------------------------- Selectable

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

Color Selectable::currentTint() const {
  if (!interactable_) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Selectable::ApplyTint() {
  if (Graphic* g = Target()) g->tint = currentTint();
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Forgets a press in progress, so the widget does not come back looking pressed when it is made
  // interactable again.
  if (!interactable) pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) {
  // Not gated on IsInteractable, so a release ends the press whatever state the widget is in by
  // then.
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& /*e*/) {
  // Tested at the click as well as at the press: a button switched off in between does not fire.
  if (!IsInteractable()) return;
  onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
  if (!IsInteractable()) return;
  // Binds clicks alone: SetIsOn(false) goes straight to Set and can leave the group with none on.
  if (isOn_ && group && !group->allowSwitchOff) return;  // the group keeps one on
  Set(!isOn_, true);
}

void Toggle::Set(bool on, bool notify) {
  // Comes before the equality test, so setting the current value again still brings the graphic
  // into line.
  if (graphic) graphic->SetEnabled(on);
  if (on == isOn_) return;
  // Stored before the others are switched off, so their listeners already find this toggle on.
  isOn_ = on;
  if (on && group) {
    // The others of the group go off first, each telling its listeners.
    std::vector<Toggle*> all;
    // The group keeps no list of its members, so they are searched for from this object's root; a
    // toggle under another root is not switched off.
    if (GameObject* root = gameObject()->root()) root->GetComponentsInChildren<Toggle>(all, true);
    for (Toggle* other : all)
      if (other != this && other->group == group && other->isOn_) other->Set(false, notify);
  }
  if (notify) onValueChanged.Invoke(on);
}

// ---------------------------------------------------------------- Slider

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // Equal limits would divide by zero; the value then counts as the start of the track.
  if (maxValue == minValue) return 0.0f;
  // Works for limits in falling order too: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) =
  // 0.6.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(LerpF(minValue, maxValue, Clamp01(t))); }

void Slider::Set(float v, bool notify) {
  // NaN would pass through the clamp and, being unequal to everything, be stored and announced as
  // a change.
  if (std::isnan(v)) {
    Log::Error("Slider: ignoring a value that is not a number");
    return;
  }
  // std::clamp needs its bounds in order, and minValue may be the larger.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding: with wholeNumbers, a drag from 3.1 to 3.4 stays at 3 and
  // notifies nobody. The visuals are still redone, as the limits or direction may have changed.
  if (v == value_) {
    UpdateVisuals();
    return;
  }
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

namespace {
bool Horizontal(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

// Writes anchors along the slider's axis only, leaving the other axis as laid out. At a normalized
// value of 0.25, LeftToRight fills 0 to 0.25, while RightToLeft flips t to 0.75 and fills 0.75 to
// 1; the handle sits at t.
void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (Reversed(direction)) t = 1 - t;
  int axis = Horizontal(direction) ? 0 : 1;
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (GameObject* fill = fillRect.get()) {
    RectLayout& r = fill->rect();
    if (Reversed(direction)) {
      set(r.anchorMin, t);
      set(r.anchorMax, 1);
    } else {
      set(r.anchorMin, 0);
      set(r.anchorMax, t);
    }
  }
  if (GameObject* handle = handleRect.get()) {
    RectLayout& r = handle->rect();
    set(r.anchorMin, t);
    set(r.anchorMax, t);
  }
}

// The rect that pointer positions are measured against: the handle's parent, else the fill's
// parent, else the slider's own object.
GameObject* Slider::Track() const {
  if (GameObject* h = handleRect.get(); h && h->parent() && h->parent()->isRect()) return h->parent();
  if (GameObject* f = fillRect.get(); f && f->parent() && f->parent()->isRect()) return f->parent();
  return gameObject();
}

void Slider::FollowPointer(const PointerEventData& e) {
  GameObject* track = Track();
  if (!track || !track->isRect()) return;
  Vec2 local;
  if (!EventSystem::ScreenPointToLocalPointInRectangle(*track, e.position, local)) return;
  Vec2 size = track->rectSize();
  const RectLayout& r = *track->rectOrNull();
  bool h = Horizontal(direction);
  float extent = h ? size.x : size.y;
  if (extent <= 0) return;
  float start = h ? -r.pivot.x * size.x : -r.pivot.y * size.y;
  // Local points are relative to the pivot, so start is the left or bottom edge. On a track 200
  // wide with pivot 0.5, start is -100 and a point at 50 gives 150 / 200 = 0.75, less the grab
  // offset.
  float t = ((h ? local.x : local.y) - start) / extent - handleOffset_;
  t = Clamp01(t);
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  // Drops the offset of an earlier grab, so a press on the bare track puts the value right at the
  // pointer.
  handleOffset_ = 0;
  GameObject* handle = handleRect.get();
  GameObject* hit = e.pointerPressRaycast.gameObject;
  GameObject* track = Track();
  Vec2 local;
  if (handle && hit && hit->IsChildOf(handle) && track && track->isRect() &&
      EventSystem::ScreenPointToLocalPointInRectangle(*track, e.position, local)) {
    // Grabbing the handle keeps it under the finger instead of jumping.
    Vec2 size = track->rectSize();
    const RectLayout& r = *track->rectOrNull();
    bool h = Horizontal(direction);
    float extent = h ? size.x : size.y;
    float start = h ? -r.pivot.x * size.x : -r.pivot.y * size.y;
    // Measured from the left or bottom edge whatever the direction, as FollowPointer does before
    // it flips t.
    float t = Reversed(direction) ? 1 - normalizedValue() : normalizedValue();
    // A fraction of the track: grabbing at 0.53 a handle that stands at 0.5 stores 0.03, and
    // dragging to 0.73 then gives 0.7. The press itself leaves the value alone.
    if (extent > 0) handleOffset_ = ((h ? local.x : local.y) - start) / extent - t;
    return;
  }
  FollowPointer(e);
}

void Slider::OnBeginDrag(PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e);
}

// ---------------------------------------------------------------- ScrollRect

GameObject* ScrollRect::View() const {
  if (GameObject* v = viewport.get()) return v;
  return gameObject();
}

bool ScrollRect::LocalPoint(Vec2 screen, const PointerEventData& /*e*/, Vec2& out) const {
  GameObject* v = View();
  return v && v->isRect() && EventSystem::ScreenPointToLocalPointInRectangle(*v, screen, out);
}

namespace {
// Content and view extents in the view's local space.
struct Extents {
  Vec2 viewMin, viewMax, contentMin, contentMax;
};

// Fills x for two rects and returns false, with x untouched, if either object is not one.
bool Measure(const GameObject& view, const GameObject& content, Extents& x) {
  if (!view.isRect() || !content.isRect()) return false;
  Vec2 vs = view.rectSize();
  const RectLayout& vr = *view.rectOrNull();
  x.viewMin = {-vr.pivot.x * vs.x, -vr.pivot.y * vs.y};
  x.viewMax = x.viewMin + vs;
  Vec2 cs = content.rectSize();
  const RectLayout& cr = *content.rectOrNull();
  // Content local to world, then world to view local, so scaled or rotated content is measured in
  // the view's units.
  Mat4 toView = view.worldToLocalMatrix() * content.localToWorldMatrix();
  x.contentMin = {1e30f, 1e30f};
  x.contentMax = {-1e30f, -1e30f};
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks left or right, bit 1 bottom or top; all four corners are needed because
    // rotation can make any of them the extreme.
    Vec3 corner{-cr.pivot.x * cs.x + (i & 1 ? cs.x : 0), -cr.pivot.y * cs.y + (i & 2 ? cs.y : 0), 0};
    Vec3 p = toView.MultiplyPoint3x4(corner);
    x.contentMin = {std::min(x.contentMin.x, p.x), std::min(x.contentMin.y, p.y)};
    x.contentMax = {std::max(x.contentMax.x, p.x), std::max(x.contentMax.y, p.y)};
  }
  return true;
}

// Moves content by a vector given in the view's local space.
void MoveContent(const GameObject& view, GameObject& content, Vec2 delta) {
  Vec3 world = view.localToWorldMatrix().MultiplyVector({delta.x, delta.y, 0});
  // A local position is expressed in the parent's space, so the move has to be converted to that
  // before it is added.
  Vec3 local = content.parent() ? content.parent()->worldToLocalMatrix().MultiplyVector(world) : world;
  content.SetLocalPosition(content.localPosition() + local);
}
}  // namespace

void ScrollRect::Clamp() {
  GameObject* c = content.get();
  GameObject* v = View();
  Extents x;
  if (!c || !v || !Measure(*v, *c, x)) return;
  const RectLayout& cr = *c->rectOrNull();
  Vec2 offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    auto get = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
    float cMin = get(x.contentMin), cMax = get(x.contentMax);
    float vMin = get(x.viewMin), vMax = get(x.viewMax);
    float excess = (vMax - vMin) - (cMax - cMin);
    // Pads the content's extents to the view's size, split by pivot. With a view from -100 to 100
    // and content from 0 to 120, pivot 0.5, the excess of 80 gives -40 to 160, and the offset of
    // -60 centres the content.
    if (excess > 0) {
      // Content smaller than the view stays put around its pivot.
      float pivot = axis == 0 ? cr.pivot.x : cr.pivot.y;
      cMin -= excess * pivot;
      cMax += excess * (1 - pivot);
    }
    float o = 0;
    // A gap at the low edge pulls the content back, one at the high edge pushes it on: content
    // ending at 150 in a view ending at 200 moves by 50.
    if (cMin > vMin)
      o = vMin - cMin;
    else if (cMax < vMax)
      o = vMax - cMax;
    (axis == 0 ? offset.x : offset.y) = o;
  }
  if (offset.x != 0 || offset.y != 0) MoveContent(*v, *c, offset);
}

Vec2 ScrollRect::normalizedPosition() const {
  GameObject* c = content.get();
  GameObject* v = View();
  Extents x;
  if (!c || !v || !Measure(*v, *c, x)) return {};
  auto axisPos = [](float cMin, float cMax, float vMin, float vMax) {
    float room = (cMax - cMin) - (vMax - vMin);
    // Content no larger than the view has no travel to divide by, so the answer is just one end or
    // the other.
    if (room <= 0) return vMin > cMin ? 1.0f : 0.0f;
    // With a view from 0 to 200 and content from -75 to 425, room is 300 and the position 75 / 300
    // = 0.25.
    return (vMin - cMin) / room;
  };
  return {axisPos(x.contentMin.x, x.contentMax.x, x.viewMin.x, x.viewMax.x),
          axisPos(x.contentMin.y, x.contentMax.y, x.viewMin.y, x.viewMax.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  GameObject* c = content.get();
  GameObject* v = View();
  Extents x;
  if (!c || !v || !Measure(*v, *c, x)) return;
  Vec2 delta;
  float roomX = (x.contentMax.x - x.contentMin.x) - (x.viewMax.x - x.viewMin.x);
  float roomY = (x.contentMax.y - x.contentMin.y) - (x.viewMax.y - x.viewMin.y);
  // The inverse of normalizedPosition: finds where the content's low edge must lie and moves by
  // the difference. An axis that is locked or has no room keeps a delta of 0.
  if (horizontal && roomX > 0) delta.x = (x.viewMin.x - Clamp01(p.x) * roomX) - x.contentMin.x;
  if (vertical && roomY > 0) delta.y = (x.viewMin.y - Clamp01(p.y) * roomY) - x.contentMin.y;
  MoveContent(*v, *c, delta);
  Clamp();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  // From where the finger came down, so the content stays under it past the drag threshold.
  dragOk_ = content && isActiveAndEnabled() && LocalPoint(e.pressPosition, e, pointerStart_);
  // Every drag step is measured from this position; if the start could not be located, OnDrag
  // ignores the whole drag.
  if (dragOk_) contentStart_ = content->localPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  GameObject* c = content.get();
  Vec2 now;
  if (!dragOk_ || !c || !LocalPoint(e.position, e, now)) return;
  Vec2 delta = now - pointerStart_;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // Goes back to the start before applying the full delta, so steps do not add up. Once clamped at
  // an edge, the content waits until the finger has come back over the excess.
  c->SetLocalPosition(contentStart_);
  MoveContent(*View(), *c, delta);
  Clamp();
  onValueChanged.Invoke(normalizedPosition());
}

// Needs a non-null track, and a slider attached to an object unless its handle has a parent. t is
// not clamped, so values outside 0 to 1 give points beyond the ends.
Vec3 SliderTrackPoint(const Slider& slider, float t, const GameObject** track) {
  const GameObject* handle = slider.handleRect.get();
  const GameObject* on = handle && handle->parent() ? handle->parent() : slider.gameObject();
  const RectLayout* r = on->rectOrNull();
  const Vec2 size = on->rectSize();
  const Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
  Vec2 along{0.5f, 0.5f};
  switch (slider.direction) {
    case Slider::Direction::LeftToRight:
      along.x = t;
      break;
    case Slider::Direction::RightToLeft:
      along.x = 1 - t;
      break;
    case Slider::Direction::BottomToTop:
      along.y = t;
      break;
    case Slider::Direction::TopToBottom:
      along.y = 1 - t;
      break;
  }
  *track = on;
  // Across the travel the point stays in the middle. For a width of 200, pivot 0.5 and t 0.25, x
  // is -50 for LeftToRight and 50 for RightToLeft.
  return {(along.x - pivot.x) * size.x, (along.y - pivot.y) * size.y, 0};
}

}  // namespace bistrova
