#pragma once
// Pointer events for the interface: each frame, after input is sampled and before Update,
// every touch (or, without touches, the mouse) is cast against the interface and its
// presses, releases, clicks and drags are delivered to the elements it hits.
//
// Hits are ordered front first: higher canvas sortingOrder first, then what is drawn later
// (later in the hierarchy: deeper, later siblings). Every active Graphic with raycastTarget
// on an active, enabled canvas can be hit, and the first hit blocks everything behind it,
// colliders included. Events go to the first object up the hierarchy from the hit whose
// behaviours answer them (HandlesPointer / HandlesDrag).
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

class Graphic;
class Canvas;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vec3 worldPosition;  // where the pointer meets the graphic's plane
  Vec2 screenPosition;
  int sortingOrder = 0;
  int drawOrder = 0;  // position in drawing order; higher is in front
};

struct PointerEventData {
  int pointerId = -1;  // touch finger id; -1 the left mouse button
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 pressPosition;
  Vec2 delta;                       // movement since the last frame
  Ref<GameObject> pointerEnter;     // what the pointer is over (the raycast hit)
  Ref<GameObject> pointerPress;     // the element that took the press
  Ref<GameObject> rawPointerPress;  // the hit of the press, handler or not
  Ref<GameObject> pointerDrag;      // the element that takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;
};

class EventSystem : public EngineModule {
 public:
  // Pixels a pointer travels before a press becomes a drag.
  static constexpr float kDragThreshold = 10.0f;

  // The module of the current engine, or null.
  static EventSystem* current();
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* selected);
  // Whether the pointer (a finger id, or -1 for the mouse, which follows the first touch
  // as on a phone) was over an interface element at this frame's event processing.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // What takes a press or a drag that hits o: the first object up the hierarchy from it
  // whose behaviours answer either; null when none does.
  static GameObject* HandlerOf(GameObject* o);

  // Every interface hit at a screen point, front first.
  void RaycastAll(Vec2 screenPos, std::vector<RaycastResult>& results) const;
  // Brings every screen-space canvas root in line with the screen and its scaler.
  static void UpdateCanvases(Engine& engine);
  // The point of rect's plane under a screen point, in rect's local units (origin at its
  // pivot), seen as its canvas is seen; false when the plane cannot be reached.
  static bool ScreenPointToLocalPointInRectangle(const GameObject& rect, Vec2 screenPos, Vec2& local);

  // Pointers being tracked (pressed, or seen this frame).
  const std::map<int, PointerEventData>& pointers() const { return pointers_; }

  // The engine's canvases: roots in hierarchy order, nested ones with their parent canvas;
  // kept until the hierarchy changes.
  struct CanvasOrder {
    uint64_t version = 0;
    std::vector<Canvas*> roots;
    std::vector<std::pair<Canvas*, Canvas*>> nested;
    mutable uint64_t laidOut = 0;  // what the last layout pass read (0: none yet)
  };

  void BeginFrame() override;
  void PreUpdate() override;
  void EndFrame() override;

 private:
  // The engine's canvas order: its event system's, or worked out into scratch.
  static const CanvasOrder& OrderOf(Engine& engine, CanvasOrder& scratch);
  void ProcessPointer(int id, bool down, bool held, bool up, Vec2 position, Vec2 delta);
  void Press(PointerEventData& e);
  void Release(PointerEventData& e);
  void Drag(PointerEventData& e);

  std::map<int, PointerEventData> pointers_;
  std::map<int, bool> over_;  // this frame: pointer id -> over the interface
  CanvasOrder canvasOrder_;
  std::vector<RaycastResult> hits_;
  mutable std::vector<RaycastResult> screenHits_, worldHits_;
  Ref<GameObject> selected_;
};

}  // namespace bistrova
