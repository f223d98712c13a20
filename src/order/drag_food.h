#pragma once
// On a placed ingredient once stage one closes: the finger drags it across the plate
// towards the chopping board; let go while still on its dish, it slides back.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace bistrova {

class DragFood : public Behaviour {
 public:
  Vec3 directPos;
  Vec3 depth;  // its screen point at the press; z is the depth it is dragged at
  Vec3 offset;
  Vec3 localPlatePos;  // its place on the dish

  static constexpr float kHeightOverDish = 0.01f;
  static constexpr float kBackSeconds = 0.5f;

  void Start() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;
};

}  // namespace bistrova
