#pragma once
// Small fixtures for the engine module tests: a recording behaviour, interface elements on a
// screen-space canvas, and a camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace bistrova::testing {

// Appends "<tag>.<event>[:<other object>]" for every physics and pointer callback.
class Recorder : public Behaviour {
 public:
  Recorder(std::vector<std::string>* out, std::string tag, bool handlesDrag = false, bool handlesPointer = false)
      : out_(out), tag_(std::move(tag)), drag_(handlesDrag), pointer_(handlesPointer) {}
  void OnTriggerEnter(Collider& o) override { Note("Enter:" + o.gameObject()->name); }
  void OnTriggerStay(Collider& o) override { Note("Stay:" + o.gameObject()->name); }
  void OnTriggerExit(Collider& o) override { Note("Exit:" + o.gameObject()->name); }
  void OnMouseDown() override { Note("MouseDown"); }
  void OnMouseDrag() override { Note("MouseDrag"); }
  void OnMouseUp() override { Note("MouseUp"); }
  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
  bool HandlesDrag() const override { return drag_; }
  bool HandlesPointer() const override { return pointer_; }

  std::vector<PointerEventData> events;  // copies of every pointer event seen

 private:
  void Note(const std::string& what) { out_->push_back(tag_ + "." + what); }
  void Note(const std::string& what, PointerEventData& e) {
    Note(what);
    events.push_back(e);
  }
  std::vector<std::string>* out_;
  std::string tag_;
  bool drag_, pointer_;
};

// A screen-space canvas covering the whole screen at scale 1.
inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
  GameObject* o = GameObject::Create(name);
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  EventSystem::UpdateCanvases(Engine::Current());
  return c;
}

// An image element centred at a point of the screen (under a canvas at scale 1), size in
// pixels.
inline GameObject* MakeElement(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->rect().sizeDelta = size;
  o->SetPosition({centre.x, centre.y, 0});
  o->AddComponent<Image>();
  return o;
}

inline Camera* MakeCamera(Vec3 position, Vec3 euler = {}) {
  GameObject* o = GameObject::Create("Main Camera");
  o->SetPosition(position);
  o->SetEulerAngles(euler);
  return o->AddComponent<Camera>();
}

// Names parameterised cases after their name field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

inline void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace bistrova::testing
