#pragma once
// The drag source on each entry of the stage-one ingredient list: dragging an entry out
// creates that ingredient's model, carried a little above the finger so the finger never
// hides it; letting go over an empty dish leaves it to the dish, anywhere else the model
// flies back to where the drag began and goes. Where the interface covers the model, its
// picture is carried over the interface in its place.
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

class Camera;

class OnDragModel : public Behaviour {
 public:
  bool isInstant = false;  // a model made by this drag follows the finger
  Vec3 offset;             // entry minus finger, both in the drag plane, at drag start
  Vec3 directPos;          // the finger's screen point, then the world point where the drag began
  Vec3 depth;              // the entry's screen point; z is the drag plane's depth there
  Ref<GameObject> model;
  Ref<GameObject> currentButton;
  Ref<GameObject> parent;  // holder of dragged models (the director's object)
  std::string foodName;    // "FoodPrefabs/<name>"

  // The list is a screen-space canvas with no depth of its own, so a model is carried on
  // the level plane this high over the plate: at one height over every dish, where the
  // trigger of the dish under the finger takes it.
  float dragHeight = 0.1f;
  // How far above the finger the model is carried.
  static constexpr float kLiftDp = 40;
  static float LiftPixels();

  void Start() override;
  void FixedUpdate() override;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  void InstantiateFoodModel();
  void TurnBack();

 private:
  // The point of the drag plane under a screen point; false when the plane cannot be
  // seen there (no plate, or a ray that runs above it).
  bool PlanePoint(const Camera& camera, Vec2 screen, Vec3& out) const;
  // Shows the model where nothing of the interface is over it, else its picture above the
  // interface at the same screen point.
  void ShowOverInterface(const Camera& camera);
  void HideGhost();
  // Released over a dish: the dish takes the model at the next physics step.
  bool awaitingDish_ = false;
  Ref<GameObject> ghost_;
  int stepsSinceRelease_ = 0;
};

}  // namespace bistrova
