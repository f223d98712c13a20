#pragma once
// Lookups of the HUD's authored interface. The interface is data: a missing piece is
// named in the log (the engine logs the throw around the callback) instead of crashing
// on a null object.
#include <string>
#include <string_view>

#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace bistrova::hud {

inline GameObject& Need(GameObject* found, std::string_view what) {
  if (!found) throw MissingReferenceError("CanvasOnClick: the scene has no " + std::string(what));
  return *found;
}

inline GameObject& Child(GameObject& root, std::string_view path) {
  return Need(root.Find(path), "\"" + root.name + "/" + std::string(path) + "\"");
}

inline GameObject& ChildAt(GameObject& parent, int index) {
  return Need(parent.GetChild(index), "child " + std::to_string(index) + " of \"" + parent.name + "\"");
}

template <class T>
T& Part(GameObject& o, std::string_view what) {
  T* c = o.GetComponent<T>();
  if (!c) throw MissingReferenceError("CanvasOnClick: \"" + o.name + "\" has no " + std::string(what));
  return *c;
}

inline Text& TextOf(GameObject& o) { return Part<Text>(o, "text"); }
inline Image& ImageOf(GameObject& o) { return Part<Image>(o, "image"); }

inline GameManager& Director() {
  if (!GameManager::gmInstence) throw MissingReferenceError("CanvasOnClick: no order director");
  return *GameManager::gmInstence;
}

// The sound player, or none with a line naming the sound that is skipped.
inline SoundManager* Sounds(std::string_view skipped) {
  SoundManager* s = SoundManager::SoundInhere.get();
  if (!s) Log::Error("HUD: no sound player; the " + std::string(skipped) + " sound is skipped");
  return s;
}

}  // namespace bistrova::hud
