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

 private:
  friend class Engine;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
  bool startPending_ = false;
};

}  // namespace bistrova
