#pragma once
// Packaged resources by path: templates (object blueprints), sprites and audio clips.
// Content registers them at start-up; a missing path gives none and a log line.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio_clip.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace bistrova {

class GameObject;

// A template: builds a fresh copy of an object tree under the given root, which already
// carries the template's name.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
};

class ResourceStore {
 public:
  void RegisterPrefab(std::string path, Prefab prefab);
  // Sprites and clips may be registered eagerly or as a factory run on first load.
  void RegisterSprite(std::string path, SpritePtr sprite);
  void RegisterSprite(std::string path, std::function<SpritePtr()> factory);
  void RegisterClip(std::string path, AudioClipPtr clip);
  void RegisterClip(std::string path, std::function<AudioClipPtr()> factory);

  const Prefab* LoadPrefab(std::string_view path) const;
  SpritePtr LoadSprite(std::string_view path);
  AudioClipPtr LoadClip(std::string_view path);
  bool HasPrefab(std::string_view path) const;
  bool HasSprite(std::string_view path) const;

 private:
  std::map<std::string, Prefab, std::less<>> prefabs_;
  std::map<std::string, SpritePtr, std::less<>> sprites_;
  std::map<std::string, std::function<SpritePtr()>, std::less<>> spriteFactories_;
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  std::map<std::string, std::function<AudioClipPtr()>, std::less<>> clipFactories_;
};

// Static face for game code.
class Resources {
 public:
  static const Prefab* LoadPrefab(std::string_view path);
  static SpritePtr LoadSprite(std::string_view path);
  static AudioClipPtr LoadClip(std::string_view path);
};

// Creates a copy of a template. Its root is named "<template name>(Clone)".
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
// As above, then placed at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent);

}  // namespace bistrova
