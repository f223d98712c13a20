#include "app/window/mesh_drawables.h"

#include <cstring>

#include "platform/ui/canvas.h"

namespace bistrova::window {
namespace {

// The tree walk draws nothing below a canvas but its interface.
bool InCanvas(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}

// What is drawn of it: a notice may come for a look that is as it was (another watcher's
// start, a field set to its own value).
uint64_t LookOf(const MeshRenderer& r) {
  return Digest()
      .Add(static_cast<uint64_t>(r.shape))
      .Add(r.size.x)
      .Add(r.size.y)
      .Add(r.size.z)
      .Add(r.cornerRadius)
      .Add(static_cast<uint64_t>(r.segments))
      .Add(r.color)
      .Add(r.glossiness)
      .Add(r.emission)
      .Add(r.mesh.get())
      .Add(r.texture.get())
      .value();
}

}  // namespace

void MeshDrawables::Update(Engine& engine) {
  if (engine_ != &engine) {
    Unwatch();
    engine_ = &engine;
    engine.sceneChanges().AddWatcher(this);
  }
  engine.sceneChanges().Deliver();
}

void MeshDrawables::Unwatch() {
  if (engine_) engine_->sceneChanges().RemoveWatcher(this);
  engine_ = nullptr;
  entries_.clear();
  index_.clear();
}

void MeshDrawables::Unwatched() {
  engine_ = nullptr;
  entries_.clear();
  index_.clear();
}

void MeshDrawables::Added(Component& c) {
  if (index_.count(&c)) return;
  index_.emplace(&c, entries_.size());
  Entry e;
  e.renderer = c.As<MeshRenderer>();
  e.version = ++versions_;
  entries_.push_back(e);  // shown, with its place, at the first Changed
}

void MeshDrawables::Removed(Component& c) {
  const auto it = index_.find(&c);
  if (it == index_.end()) return;
  const size_t i = it->second;
  index_.erase(it);
  if (i + 1 != entries_.size()) {
    entries_[i] = entries_.back();
    index_[entries_[i].renderer] = i;
  }
  entries_.pop_back();
}

void MeshDrawables::Changed(Component& c, ChangeMask what) {
  const auto it = index_.find(&c);
  if (it == index_.end()) return;
  Entry& e = entries_[it->second];
  bool changed = false;
  if (Has(what, Change::Material) || Has(what, Change::Mesh)) {
    const uint64_t look = LookOf(*e.renderer);
    changed = look != e.look;
    e.look = look;
  }
  if (Has(what, Change::Transform) || Has(what, Change::Visibility)) {
    // A pose set again to the same value is no change: the mesh may still be at rest.
    const Mat4 model = c.gameObject()->localToWorldMatrix();
    if (std::memcmp(model.m, e.model.m, sizeof model.m) != 0) {
      e.model = model;
      changed = true;
    }
    const bool shown = c.isActiveAndEnabled() && !InCanvas(*c.gameObject());
    if (shown != e.shown) {
      e.shown = shown;
      changed = true;
    }
  }
  if (changed) e.version = ++versions_;
}

}  // namespace bistrova::window
