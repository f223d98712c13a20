#pragma once
// The scene's canvases, particle bursts and its light as the renderer keeps them, fed by
// the engine's change notices: a frame starts from these lists instead of walking the
// whole tree to find them, and "MainLight" is looked for only when components come or go.
// The lists keep the tree's order (the active scene first, then the persistent one), put
// in order again only when a component comes or goes or the hierarchy changes.
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/scene_changes.h"
#include "platform/ui/canvas.h"

namespace bistrova::window {

class SceneDrawables : public SceneWatcher {
 public:
  SceneDrawables() = default;
  ~SceneDrawables() override { Unwatch(); }
  SceneDrawables(const SceneDrawables&) = delete;
  SceneDrawables& operator=(const SceneDrawables&) = delete;

  // Hears engine from now on (another engine than the last: the lists start anew) and puts
  // the lists in order if they may have changed. Notices are delivered by whoever draws.
  void Update(Engine& engine);
  void Unwatch();

  // Canvases not inside another canvas (what is inside one is drawn as part of it).
  const std::vector<const Canvas*>& canvases() const { return canvases_; }
  // Particle systems outside canvases.
  const std::vector<const ParticleSystem*>& particles() const { return particles_; }
  // The Light of the first object named "MainLight" that has one; null without.
  const Light* light() const { return light_; }

  bool Wants(const Component& c) const override { return c.Is<Canvas>() || c.Is<ParticleSystem>() || c.Is<Light>(); }
  void Added(Component& c) override;
  void Removed(Component& c) override;
  void Unwatched() override;

 private:
  void Order();

  Engine* engine_ = nullptr;
  std::vector<const Component*> kept_;  // every component heard of, in no order
  bool changed_ = true;
  uint64_t hierarchy_ = 0;
  std::vector<const Canvas*> canvases_;
  std::vector<const ParticleSystem*> particles_;
  const Light* light_ = nullptr;
};

}  // namespace bistrova::window
