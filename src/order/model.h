#pragma once
// On every ingredient model: holds the model at curVector each frame while the finger
// carries it. Removing the component lets the model go.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace bistrova {

class Model : public Behaviour {
 public:
  Vec3 curVector;  // world position

  void Awake() override;
  void Update() override;
};

// The follower of a model the finger still carries; null once it has been let go (a
// removal asked for this frame counts as gone).
Model* HeldModel(const GameObject& model);

}  // namespace bistrova
