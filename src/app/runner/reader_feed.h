#pragma once
// What a screen reader is told of the game: every stop of the focus ring (what a press
// reaches now, and the dishes, pieces and bread that keys carry ingredients to), each with
// the name it is read by in the game's language, and the news to read out as it comes: the
// order the customer asks for, the stage's name and the grade.
//
// A press on an element goes through the focus ring (FocusRing::RequestPress), so it is the
// same press a key makes: a drag-only element is picked, and the next press carries it.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/pressables.h"

namespace bistrova {

struct ReaderElement {
  int id = 0;            // the same for as long as the element lives
  std::string name;      // never empty, never a scene path
  bool enabled = true;   // answers a press now
  bool picked = false;   // picked up, to be carried to the next element pressed
  bool focused = false;  // the focus ring, shown, is on it
};

// The name an element is read by: its own text (or accessible name), else what it is in
// the game (an ingredient, a dish and what it asks for, the bread), else its object name
// made readable.
std::string ReaderName(const PressableElement& element);

class ReaderFeed {
 public:
  // Reads the stops as they are now; true when anything a reader hears of them (their order,
  // names or states) differs from the last call.
  bool Refresh(Engine& engine);
  const std::vector<ReaderElement>& elements() const { return elements_; }
  // Presses the listed element with this id through the focus ring; false when none has it.
  bool Press(Engine& engine, int id);
  // Shows the focus ring on it (the reader's own focus is there); false when none has it.
  bool Focus(Engine& engine, int id);
  // What to announce that came since the last call, oldest first.
  std::vector<std::string> TakeNews(Engine& engine);

 private:
  int IdOf(GameObject* object);
  GameObject* ObjectOf(int id) const;

  std::vector<std::pair<Ref<GameObject>, int>> ids_;
  int nextId_ = 1;
  std::vector<ReaderElement> elements_;
  std::vector<Ref<GameObject>> objects_;  // beside elements_
  std::vector<int> order_;                // the order last announced
  int stage_ = 0;                         // 1 to 3 while a stage runs, else 0
  bool settling_ = false;
  Ref<GameObject> picked_;
};

}  // namespace bistrova
