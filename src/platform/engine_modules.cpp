// The standard engine modules, in the order they run within each frame phase.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/tween.h"

namespace bistrova {

void RegisterStandardModules(Engine& engine) {
  engine.AddModule(std::make_unique<Input>());
  engine.AddModule(std::make_unique<TweenModule>());
  engine.AddModule(std::make_unique<AudioModule>());
  engine.AddModule(std::make_unique<Localization>());
}

}  // namespace bistrova
