#pragma once
// The lookups a controller makes in its authored scene and in the single-instance fields.
// The scene is data: a missing piece is named, with the controller that needed it,
// instead of crashing on a null object. What a step cannot do without throws (the
// engine logs the throw around the callback); what only adds to a step is logged and
// skipped.
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/object.h"

namespace bistrova {

class SceneLookup {
 public:
  // owner: how log lines name the controller, e.g. "GameManager" or "chopping board".
  explicit constexpr SceneLookup(std::string_view owner) : owner_(owner) {}

  GameObject& Need(GameObject* found, std::string_view what) const {
    if (!found) Throw("the scene has no " + std::string(what));
    return *found;
  }

  // An object below root by path "A/B".
  GameObject& Child(GameObject& root, std::string_view path) const {
    return Need(root.Find(path), "\"" + root.name + "/" + std::string(path) + "\"");
  }

  GameObject& ChildAt(GameObject& parent, int index) const {
    return Need(parent.GetChild(index), "child " + std::to_string(index) + " of \"" + parent.name + "\"");
  }

  // A component of o; what names it in the message ("animator", "text").
  template <class T>
  T& Part(GameObject& o, std::string_view what) const {
    T* c = o.GetComponent<T>();
    if (!c) Throw("\"" + o.name + "\" has no " + std::string(what));
    return *c;
  }

  // A single-instance field the step cannot do without.
  template <class T>
  T& Instance(const Ref<T>& single, std::string_view what) const {
    T* p = single.get();
    if (!p) Throw("no " + std::string(what));
    return *p;
  }

  // One whose absence only skips a part of the step: none, with an error line; what
  // says what is skipped ("sound player; the sound is skipped").
  template <class T>
  T* Optional(const Ref<T>& single, std::string_view what) const {
    T* p = single.get();
    if (!p) Log::Error(std::string(owner_) + ": no " + std::string(what));
    return p;
  }

 private:
  [[noreturn]] void Throw(const std::string& message) const {
    throw MissingReferenceError(std::string(owner_) + ": " + message);
  }

  std::string_view owner_;
};

}  // namespace bistrova
