#include "app/window/scene_drawables.h"

#include <algorithm>
#include <utility>

#include "platform/scene.h"

namespace bistrova::window {
namespace {

// On a canvas's object or below it.
bool InCanvas(const GameObject* o) {
  for (; o; o = o->parent())
    if (o->GetComponent<Canvas>()) return true;
  return false;
}

// Where a component stands in the tree's order: its scene, the places of its object and
// each ancestor among their siblings from the root down, its place on its object.
std::vector<int> TreePlace(const Component& c, const Scene* active) {
  std::vector<int> place;
  const GameObject* o = c.gameObject();
  const auto& own = o->components();
  int slot = 0;
  while (slot < static_cast<int>(own.size()) && own[slot].get() != &c) ++slot;
  place.push_back(slot);
  for (; o; o = o->parent()) place.push_back(o->GetSiblingIndex());
  place.push_back(c.gameObject()->scene() == active ? 0 : 1);
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

void SceneDrawables::Update(Engine& engine) {
  if (engine_ != &engine) {
    Unwatch();
    engine_ = &engine;
    engine.sceneChanges().AddWatcher(this);
  }
  if (changed_ || hierarchy_ != engine.hierarchyVersion()) Order();
}

void SceneDrawables::Unwatch() {
  if (engine_) engine_->sceneChanges().RemoveWatcher(this);
  Unwatched();
}

void SceneDrawables::Unwatched() {
  engine_ = nullptr;
  kept_.clear();
  canvases_.clear();
  particles_.clear();
  light_ = nullptr;
  changed_ = true;
}

void SceneDrawables::Added(Component& c) {
  if (std::find(kept_.begin(), kept_.end(), &c) == kept_.end()) kept_.push_back(&c);
  changed_ = true;
}

void SceneDrawables::Removed(Component& c) {
  const auto it = std::find(kept_.begin(), kept_.end(), &c);
  if (it == kept_.end()) return;
  *it = kept_.back();
  kept_.pop_back();
  changed_ = true;
  // Gone before the next Update: nothing may point at it meanwhile.
  std::erase(canvases_, c.As<Canvas>());
  std::erase(particles_, c.As<ParticleSystem>());
  if (light_ == c.As<Light>()) light_ = nullptr;
}

void SceneDrawables::Order() {
  changed_ = false;
  hierarchy_ = engine_ ? engine_->hierarchyVersion() : 0;
  const Scene* active = engine_ ? engine_->scenes().activeScene() : nullptr;
  std::vector<std::pair<std::vector<int>, const Component*>> placed;
  placed.reserve(kept_.size());
  const Scene* persistent = engine_ ? engine_->persistentScene() : nullptr;
  for (const Component* c : kept_) {
    const Scene* scene = c->gameObject()->scene();
    if (scene && (scene == active || scene == persistent)) placed.emplace_back(TreePlace(*c, active), c);
  }
  std::sort(placed.begin(), placed.end());
  canvases_.clear();
  particles_.clear();
  light_ = nullptr;
  for (const auto& [place, c] : placed) {
    const GameObject* o = c->gameObject();
    if (const auto* canvas = c->As<Canvas>()) {
      // What a canvas holds, canvases too, is drawn as part of it.
      if (!InCanvas(o->parent())) canvases_.push_back(canvas);
    } else if (const auto* ps = c->As<ParticleSystem>()) {
      if (!InCanvas(o)) particles_.push_back(ps);
    } else if (const auto* light = c->As<Light>(); light && !light_ && o->name == "MainLight") {
      light_ = light;
    }
  }
}

}  // namespace bistrova::window
