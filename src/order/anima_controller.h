#pragma once
// A customer's faces: one per order grade, shown when the order is settled; the waiting
// face blinks every few seconds.
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace bistrova {

class AnimaController : public Behaviour {
 public:
  // Face g is shown for grade g (0 to 3); face 1 has the blinking eye as its child 1.
  std::vector<Ref<GameObject>> emotion;
  Ref<GameObject> eye;

  static constexpr float kFirstBlinkSeconds = 1.0f;
  static constexpr float kBlinkSeconds = 5.0f;

  void Start() override;
  // Fires "blink" on the eye's animator.
  void Eye();
  // Shows only the face of the record's grade.
  void SettleFace();
};

}  // namespace bistrova
