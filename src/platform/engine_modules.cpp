// The standard engine modules, in the order they run within each frame phase.
#include "platform/engine.h"
#include "platform/tween.h"

namespace bistrova {

void RegisterStandardModules(Engine& engine) {
  engine.AddModule(std::make_unique<TweenModule>());
}

}  // namespace bistrova
