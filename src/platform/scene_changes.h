#pragma once
// Change notices: what keeps its own list of the scene's drawables (the renderer) hears
// what changed instead of walking the whole tree every frame.
//
// How to consume:
//
//   class Drawables : public SceneWatcher {
//     bool Wants(const Component& c) const override { return c.Is<MeshRenderer>(); }
//     void Added(Component& c) override;    // at once: attached, or present when watching began
//     void Removed(Component& c) override;  // at once, just before it is destroyed (still whole)
//     void Changed(Component& c, ChangeMask what) override;  // from Deliver
//   };
//   engine.sceneChanges().AddWatcher(&drawables);  // every present component it wants: Added
//   ...each frame, just before drawing:
//   engine.sceneChanges().Deliver();               // Changed, at most once per component
//   ...before the watcher goes away:
//   engine.sceneChanges().RemoveWatcher(&drawables);
//
// A component that was Added hears Changed with every bit at the next Deliver, once content
// has set its fields. Transform: the world matrix of its object may have changed (its own
// or an ancestor's pose, its parent, or an interface rect it hangs from). Visibility: its
// isActiveAndEnabled() may have changed. Material and Mesh: what the component reports of
// its look and its shape (LookDigest, ShapeDigest) differs from the last Deliver, so a field
// set directly is heard too. Callbacks read the scene; they must not change it.
//
// Nothing is recorded while no watcher is registered (headless runs pay nothing).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/float_bits.h"
#include "platform/math.h"

namespace bistrova {

class Component;
class Engine;
class GameObject;

enum class Change : uint8_t { Transform = 1, Material = 2, Visibility = 4, Mesh = 8 };
using ChangeMask = uint8_t;
constexpr ChangeMask kAllChanges = 15;
constexpr bool Has(ChangeMask mask, Change c) { return (mask & static_cast<ChangeMask>(c)) != 0; }

// Boils fields down to the number a LookDigest or ShapeDigest returns.
class Digest {
 public:
  Digest& Add(uint64_t v) {
    h_ = (h_ ^ v) * 0x100000001b3ull;
    h_ ^= h_ >> 29;
    return *this;
  }
  Digest& Add(float v) { return Add(static_cast<uint64_t>(FloatBits(v))); }
  Digest& Add(const void* p) { return Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  Digest& Add(const Color& c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
  uint64_t value() const { return h_ | 1; }  // never 0

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

class SceneWatcher {
 public:
  virtual ~SceneWatcher() = default;
  virtual bool Wants(const Component& c) const = 0;
  virtual void Added(Component& /*c*/) {}
  virtual void Removed(Component& /*c*/) {}
  virtual void Changed(Component& /*c*/, ChangeMask /*what*/) {}
  // The engine it watched is going away while it was still registered: it is no longer.
  virtual void Unwatched() {}
};

class SceneChanges {
 public:
  static constexpr int kMaxWatchers = 8;

  explicit SceneChanges(Engine& engine) : engine_(engine) {}
  ~SceneChanges();
  SceneChanges(const SceneChanges&) = delete;
  SceneChanges& operator=(const SceneChanges&) = delete;

  // Registers w (at most kMaxWatchers at once) and tells it of every loaded component it wants.
  void AddWatcher(SceneWatcher* w);
  void RemoveWatcher(SceneWatcher* w);
  bool watching() const { return !watchers_.empty(); }
  // Sends the changes gathered since the last call.
  void Deliver();
  // Components watched now (by any watcher).
  size_t watchedCount() const { return entries_.size(); }

  // --- engine hooks
  void Attached(Component& c);
  void Detaching(Component& c);
  void VisibilityChanged(Component& c);
  void ActiveChanged(GameObject& o);
  void Moved(GameObject& o);
  void ObjectGoing(GameObject& o);

 private:
  struct Entry {
    Component* component;
    uint64_t look;
    uint64_t shape;
    uint8_t watchers;  // bit i: watchers_[i] wants it
    ChangeMask pending;
  };
  void Watch(Component& c, uint8_t watchers);
  void Drop(size_t slot);
  void MarkSubtree(GameObject& o);
  void Mark(Component& c, ChangeMask what);

  Engine& engine_;
  std::vector<SceneWatcher*> watchers_;
  std::vector<Entry> entries_;      // Component::watchSlot_ indexes it
  std::vector<GameObject*> moved_;  // GameObject::movedSlot_ indexes it; null once destroyed
};

}  // namespace bistrova
