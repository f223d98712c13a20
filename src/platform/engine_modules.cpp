// The standard engine modules, in the order they run within each frame phase: input is
// sampled first, the interface takes pointer events before the physics scene does, and
// animators pose objects after tweens moved them.
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/comfort.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_ring.h"

namespace bistrova {

void RegisterStandardModules(Engine& engine) {
  engine.AddModule(std::make_unique<Input>());
  engine.AddModule(std::make_unique<EventSystem>());
  engine.AddModule(std::make_unique<FocusRing>());
  engine.AddModule(std::make_unique<PhysicsModule>());
  engine.AddModule(std::make_unique<TweenModule>());
  engine.AddModule(std::make_unique<AnimatorModule>());
  engine.AddModule(std::make_unique<AudioModule>());
  engine.AddModule(std::make_unique<Localization>());
  engine.AddModule(std::make_unique<Comfort>());
}

}  // namespace bistrova
