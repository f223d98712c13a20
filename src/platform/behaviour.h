#pragma once
// Behaviours: components with the lifecycle callbacks, timers and routines.
//
// Order within a frame: Start (once, before the first update), FixedUpdate (0..n times,
// 50 Hz, followed by the physics step and its trigger callbacks), input and interface
// events, Update, due timers, routines, tweens, animators, LateUpdate, end-of-frame
// routines, deferred destruction, scene loads.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/object.h"
#include "platform/routine.h"

namespace bistrova {

class Collider;
struct PointerEventData;

// Returned by StartCoroutine; stops that routine only.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // --- lifecycle
  // Awake: the first time the object is active (even if this behaviour is disabled).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // App notifications.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // --- physics: trigger contacts (this or the other collider is a trigger, one has a body)
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // Pointer pressed, dragged, released on this object's collider.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}

  // --- interface events on this object's interface element
  virtual void OnPointerDown(PointerEventData& /*e*/) {}
  virtual void OnPointerUp(PointerEventData& /*e*/) {}
  virtual void OnPointerClick(PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(PointerEventData& /*e*/) {}
  virtual void OnDrag(PointerEventData& /*e*/) {}
  virtual void OnEndDrag(PointerEventData& /*e*/) {}
  // Which of the interface events this behaviour answers (so a drag is not
  // captured by a behaviour that does not handle drags).
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesPointer() const { return false; }

  // --- timers (game time; they end with this behaviour)
  void Invoke(std::function<void()> fn, float delay);
  void Invoke(const std::string& name, std::function<void()> fn, float delay);
  void InvokeRepeating(const std::string& name, std::function<void()> fn, float firstDelay, float interval);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // --- routines: runs at once until its first wait
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  // Frame callbacks a class overrides: the engine does not call the empty ones.
  enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };

 private:
  friend class Engine;
  template <class T>
  friend void NoteClass(T* b);
  uint8_t phases_ = kAllPhases;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
  bool startPending_ = false;
};

namespace phase_detail {
// Whether &T::F is still Behaviour's own (not overridden on the way down to T); an override
// that cannot be named from here (a private one) counts as overridden.
#define BISTROVA_INHERITS(F)               \
  template <class T, class = void>         \
  struct Inherits##F : std::false_type {}; \
  template <class T>                       \
  struct Inherits##F<T, std::enable_if_t<std::is_same_v<decltype(&T::F), void (Behaviour::*)()>>> : std::true_type {};
BISTROVA_INHERITS(FixedUpdate)
BISTROVA_INHERITS(Update)
BISTROVA_INHERITS(LateUpdate)
#undef BISTROVA_INHERITS
}  // namespace phase_detail

template <class T>
void NoteClass(T* b) {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    uint8_t phases = 0;
    if (!phase_detail::InheritsFixedUpdate<T>::value) phases |= Behaviour::kFixedUpdate;
    if (!phase_detail::InheritsUpdate<T>::value) phases |= Behaviour::kUpdate;
    if (!phase_detail::InheritsLateUpdate<T>::value) phases |= Behaviour::kLateUpdate;
    static_cast<Behaviour*>(b)->phases_ = phases;
  }
}

}  // namespace bistrova
