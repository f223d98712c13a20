#pragma once
// The elements of the interface that take a press at this moment, as a player meets them:
// the list behind the interface dump, the layout checks and keyboard or gamepad focus.
//
// An element is an object whose behaviours answer a press or a drag. It is listed when a
// press at some point of its area reaches it now: an element hidden behind a panel in
// front, clipped away by a mask or wholly outside the window is not. A backdrop or border
// that only swallows presses answers none and is never listed; a backdrop that acts on a
// press (tap outside to close) carries an ActingBackdrop and is listed as such. The banner
// advert's own view is the ad network's, not the interface's, and is left out.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

// Marks an element that fills the screen behind a panel and acts on a press that misses
// the panel (closes it, say).
class ActingBackdrop : public Component {};

// The name an element goes by: what a screen reader says for it. Its parts are read in the
// current language and joined with " · ": the key's text, the detail's, then, with withText,
// the element's visible text (an upgrade button's price: "Coral table · 1500"). Where the
// element shows no text of its own (an icon, or a toggle whose label stands beside it) the
// name is its text too.
class AccessibleName : public Component {
 public:
  std::string key;        // a localization key: what the element is
  std::string detailKey;  // a localization key read after it (a skin's "Locked"); may be empty
  bool withText = false;  // the visible text ends the name
};

// A rectangle in window pixels with the origin at the top-left corner, y growing downwards
// (the engine's screen points have theirs at the bottom-left).
struct WindowRect {
  float x = 0, y = 0, width = 0, height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
};

struct PressableElement {
  Ref<GameObject> object;  // the element whose behaviours take the press
  std::string path;        // its scene path, "Root/Child/Grandchild"
  std::string text;        // its visible texts (its own and its parts'), space-separated, else its
                           // AccessibleName; may be empty
  std::string name;        // what a screen reader says: its AccessibleName, else its text
  WindowRect rect;         // the area that takes the press (every part of it a press reaches it through)
  Vec2 pressPoint;         // a screen point (engine coordinates) where a press reaches it now
  bool enabled = true;     // a widget's interactable flag; other handlers always answer
  bool backdrop = false;   // an ActingBackdrop
};

// Every element that takes a press now, in the interface's hierarchy order (scene roots in
// order, the persistent scene last; a parent before its children). Lays the canvases out
// first, so the areas match the screen as it is.
std::vector<PressableElement> PressableElements(Engine& engine);

}  // namespace bistrova
