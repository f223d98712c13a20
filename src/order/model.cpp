#include "order/model.h"

#include "platform/object.h"

namespace bistrova {

void Model::Awake() { curVector = gameObject()->position(); }

void Model::Update() {
  // Let go this frame: the removal only takes effect at the end of the frame.
  if (destroyRequested()) return;
  gameObject()->SetPosition(curVector);
}

Model* HeldModel(const GameObject& model) {
  Model* m = model.GetComponent<Model>();
  return m && !m->destroyRequested() ? m : nullptr;
}

}  // namespace bistrova
