#pragma once
// The scene's meshes as the renderer keeps them, fed by the engine's change notices: a frame
// reads their places from here instead of working them out again, and each carries a
// number that moves on only when its place, look, shape or visibility really changed, so
// the still layer need not compare every mesh.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene_changes.h"

namespace bistrova::window {

class MeshDrawables : public SceneWatcher {
 public:
  MeshDrawables() = default;
  ~MeshDrawables() override { Unwatch(); }
  MeshDrawables(const MeshDrawables&) = delete;
  MeshDrawables& operator=(const MeshDrawables&) = delete;

  // Hears engine from now on (another engine than the last: its list starts anew), and takes
  // in what changed since the last call.
  void Update(Engine& engine);
  void Unwatch();

  struct Entry {
    const MeshRenderer* renderer = nullptr;
    Mat4 model;
    uint64_t version = 0;    // moves on with every real change
    bool shown = false;      // active and enabled, and not inside a canvas (never drawn there)
    uint64_t look = 0;       // shape and material, boiled down
    mutable int detail = 0;  // the segments it was last drawn with (0: not yet)
  };
  const std::vector<Entry>& entries() const { return entries_; }

  bool Wants(const Component& c) const override { return c.Is<MeshRenderer>(); }
  void Added(Component& c) override;
  void Removed(Component& c) override;
  void Changed(Component& c, ChangeMask what) override;
  void Unwatched() override;

 private:
  Engine* engine_ = nullptr;
  std::vector<Entry> entries_;
  std::unordered_map<const Component*, size_t> index_;  // into entries_
  uint64_t versions_ = 0;
};

}  // namespace bistrova::window
