#pragma once
// The HUD's lookups of its authored interface, named "CanvasOnClick" in the log.
#include <string>
#include <string_view>

#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/scene_lookup.h"
#include "platform/ui/graphic.h"

namespace bistrova::hud {

inline constexpr SceneLookup kScene{"CanvasOnClick"};

inline GameObject& Need(GameObject* found, std::string_view what) { return kScene.Need(found, what); }
inline GameObject& Child(GameObject& root, std::string_view path) { return kScene.Child(root, path); }
inline GameObject& ChildAt(GameObject& parent, int index) { return kScene.ChildAt(parent, index); }
template <class T>
T& Part(GameObject& o, std::string_view what) {
  return kScene.Part<T>(o, what);
}
inline Text& TextOf(GameObject& o) { return kScene.Part<Text>(o, "text"); }
inline Image& ImageOf(GameObject& o) { return kScene.Part<Image>(o, "image"); }

inline GameManager& Director() { return kScene.Instance(GameManager::gmInstence, "order director"); }

// The sound player, or none with a line naming the sound that is skipped.
inline SoundManager* Sounds(std::string_view skipped) {
  return SceneLookup("HUD").Optional(SoundManager::SoundInhere,
                                     "sound player; the " + std::string(skipped) + " sound is skipped");
}

}  // namespace bistrova::hud
