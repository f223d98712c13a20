/*
 * Keeps prefabs, sprites and audio clips under string paths and builds objects from the prefabs.
 * Sprites and clips can be registered ready-made or as factories; a factory runs on the first load
 * of its path, and its result is stored for later loads. Resources offers the same loads on the
 * current engine's store.
 */
#include "platform/resources.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace bistrova {

void ResourceStore::RegisterPrefab(std::string path, Prefab prefab) { prefabs_[std::move(path)] = std::move(prefab); }
void ResourceStore::RegisterSprite(std::string path, SpritePtr sprite) {
  sprites_[std::move(path)] = std::move(sprite);
}
void ResourceStore::RegisterSprite(std::string path, std::function<SpritePtr()> factory) {
  spriteFactories_[std::move(path)] = std::move(factory);
}
void ResourceStore::RegisterClip(std::string path, AudioClipPtr clip) { clips_[std::move(path)] = std::move(clip); }
void ResourceStore::RegisterClip(std::string path, std::function<AudioClipPtr()> factory) {
  clipFactories_[std::move(path)] = std::move(factory);
}

// The result points at the store's own entry, not at a copy.
const Prefab* ResourceStore::LoadPrefab(std::string_view path) const {
  auto it = prefabs_.find(path);
  if (it == prefabs_.end()) {
    Log::Error("resource not found: template \"" + std::string(path) + "\"");
    return nullptr;
  }
  return &it->second;
}

bool ResourceStore::HasPrefab(std::string_view path) const { return prefabs_.find(path) != prefabs_.end(); }
// True also for a sprite whose factory has not run yet; asking does not run it.
bool ResourceStore::HasSprite(std::string_view path) const {
  return sprites_.find(path) != sprites_.end() || spriteFactories_.find(path) != spriteFactories_.end();
}

SpritePtr ResourceStore::LoadSprite(std::string_view path) {
  // Stored sprites are looked up first, so a factory registered for a path that already has one is
  // not used.
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  if (auto f = spriteFactories_.find(path); f != spriteFactories_.end()) {
    SpritePtr s = f->second();
    sprites_[std::string(path)] = s;
    return s;
  }
  Log::Error("resource not found: sprite \"" + std::string(path) + "\"");
  return nullptr;
}

AudioClipPtr ResourceStore::LoadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  // Same order as for sprites: the factory is reached only while no clip is stored under the path.
  if (auto f = clipFactories_.find(path); f != clipFactories_.end()) {
    AudioClipPtr c = f->second();
    clips_[std::string(path)] = c;
    return c;
  }
  Log::Error("resource not found: clip \"" + std::string(path) + "\"");
  return nullptr;
}

const Prefab* Resources::LoadPrefab(std::string_view path) { return Engine::Current().resources().LoadPrefab(path); }
SpritePtr Resources::LoadSprite(std::string_view path) { return Engine::Current().resources().LoadSprite(path); }
AudioClipPtr Resources::LoadClip(std::string_view path) { return Engine::Current().resources().LoadClip(path); }

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  Engine& e = Engine::Current();
  // Stays open until return, so creating, building and naming the root all happen inside it.
  Engine::BuildScope scope(e);
  GameObject* root = GameObject::Create(prefab.name + "(Clone)", parent);
  // A prefab without a build function gives a bare root object.
  if (prefab.build) e.SafeCall(nullptr, ("build template " + prefab.name).c_str(), [&] { prefab.build(*root); });
  // Set again because build receives the root and may rename it; a prefab named "Table" ends up as
  // "Table(Clone)" either way.
  root->name = prefab.name + "(Clone)";
  return root;
}

GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
  Engine& e = Engine::Current();
  // The inner Instantiate opens and closes its own scope; this outer one keeps a scope open until
  // the root is placed.
  Engine::BuildScope scope(e);
  GameObject* root = Instantiate(prefab, parent);
  // Placed after the build, so these values replace any position or rotation that build gave the
  // root.
  root->SetPosition(position);
  root->SetRotation(rotation);
  return root;
}

}  // namespace bistrova
