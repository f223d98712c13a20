/*
 * Keeps one flat entry per watched component, holding the digests last seen and the change bits
 * still to be told. Attaching and detaching reach the watchers at once, while moves and visibility
 * changes only gather until Deliver adds the digest differences and sends each entry's bits
 * together. Components and moved objects store their own index into these lists, so any change to
 * a list must update the stored index too.
 */
#include "platform/scene_changes.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace bistrova {

namespace {
constexpr size_t kNoSlot = static_cast<size_t>(-1);
}  // namespace

// The list is emptied before the callbacks, so a watcher that calls RemoveWatcher from Unwatched
// finds nothing to remove.
SceneChanges::~SceneChanges() {
  const std::vector<SceneWatcher*> left = watchers_;
  watchers_.clear();
  for (SceneWatcher* w : left) w->Unwatched();
}

void SceneChanges::AddWatcher(SceneWatcher* w) {
  if (!w || std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end()) return;
  if (watchers_.size() >= kMaxWatchers) throw std::logic_error("too many scene watchers");
  watchers_.push_back(w);
  // A watcher's bit follows its place in the list: the third one gets 1 << 2 = 4.
  const auto bit = static_cast<uint8_t>(1u << (watchers_.size() - 1));
  std::vector<GameObject*> stack = engine_.AllRoots();
  // Roots and children go on the stack in reverse, so objects are visited in tree order, parents
  // first.
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components())
      if (w->Wants(*c)) {
        Watch(*c, bit);
        w->Added(*c);
      }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
}

void SceneChanges::RemoveWatcher(SceneWatcher* w) {
  auto it = std::find(watchers_.begin(), watchers_.end(), w);
  if (it == watchers_.end()) return;
  const auto index = static_cast<unsigned>(it - watchers_.begin());
  watchers_.erase(it);
  // Later watchers move down one bit; entries no watcher wants any more are dropped.
  const auto low = static_cast<uint8_t>((1u << index) - 1);
  for (size_t i = 0; i < entries_.size();) {
    Entry& e = entries_[i];
    // Bits below the removed one stay and those above shift down. Removing index 1 gives low = 1,
    // so watchers 110 becomes 010: the old third watcher is now the second.
    e.watchers = static_cast<uint8_t>((e.watchers & low) | ((e.watchers >> 1) & ~low));
    if (e.watchers) {
      ++i;
      continue;
    }
    // i stays put, because Drop may have moved the last entry into this slot.
    Drop(i);
  }
  if (entries_.empty() || watchers_.empty()) {
    for (Entry& e : entries_) e.component->watchSlot_ = kNoSlot;
    entries_.clear();
    // A stale index would make Moved ignore the object from then on.
    for (GameObject* o : moved_)
      if (o) o->movedSlot_ = GameObject::kNotMoved;
    moved_.clear();
  }
}

void SceneChanges::Watch(Component& c, uint8_t watchers) {
  if (c.watchSlot_ != kNoSlot) {
    entries_[c.watchSlot_].watchers |= watchers;
    entries_[c.watchSlot_].pending = kAllChanges;
    return;
  }
  c.watchSlot_ = entries_.size();
  entries_.push_back({&c, c.LookDigest(), c.ShapeDigest(), watchers, kAllChanges});
}

void SceneChanges::Attached(Component& c) {
  uint8_t want = 0;
  for (size_t i = 0; i < watchers_.size(); ++i)
    if (watchers_[i]->Wants(c)) want |= static_cast<uint8_t>(1u << i);
  if (!want) return;
  Watch(c, want);
  for (size_t i = 0; i < watchers_.size(); ++i)
    if (want & (1u << i)) watchers_[i]->Added(c);
}

void SceneChanges::Detaching(Component& c) {
  if (c.watchSlot_ == kNoSlot) return;
  // Read before Drop, which overwrites or removes the entry.
  const uint8_t want = entries_[c.watchSlot_].watchers;
  Drop(c.watchSlot_);
  for (size_t i = 0; i < watchers_.size(); ++i)
    if (want & (1u << i)) watchers_[i]->Removed(c);
}

// Fills the gap with the last entry, so removal is cheap but order is not kept: dropping slot 1 of
// 4 moves entry 3 to slot 1.
void SceneChanges::Drop(size_t slot) {
  entries_[slot].component->watchSlot_ = kNoSlot;
  if (slot + 1 != entries_.size()) {
    entries_[slot] = entries_.back();
    entries_[slot].component->watchSlot_ = slot;
  }
  entries_.pop_back();
}

void SceneChanges::Mark(Component& c, ChangeMask what) {
  if (c.watchSlot_ != kNoSlot) entries_[c.watchSlot_].pending |= what;
}

void SceneChanges::VisibilityChanged(Component& c) { Mark(c, static_cast<ChangeMask>(Change::Visibility)); }

// Marks only the object's own components; its children are not reached from here.
void SceneChanges::ActiveChanged(GameObject& o) {
  if (entries_.empty()) return;
  for (auto& c : o.components()) Mark(*c, static_cast<ChangeMask>(Change::Visibility));
}

void SceneChanges::Moved(GameObject& o) {
  if (o.movedSlot_ != GameObject::kNotMoved) return;
  o.movedSlot_ = moved_.size();
  moved_.push_back(&o);
}

void SceneChanges::ObjectGoing(GameObject& o) {
  if (o.movedSlot_ == GameObject::kNotMoved) return;
  // Nulled rather than erased, so the indexes held by other moved objects stay right.
  moved_[o.movedSlot_] = nullptr;
  o.movedSlot_ = GameObject::kNotMoved;
}

void SceneChanges::MarkSubtree(GameObject& o) {
  for (auto& c : o.components()) Mark(*c, static_cast<ChangeMask>(Change::Transform));
  for (auto& child : o.children()) MarkSubtree(*child);
}

// Moved objects are expanded to their subtrees only here, so several moves in one frame cost one
// walk.
void SceneChanges::Deliver() {
  for (GameObject* o : moved_)
    if (o) {
      o->movedSlot_ = GameObject::kNotMoved;
      if (!entries_.empty()) MarkSubtree(*o);
    }
  moved_.clear();
  for (Entry& e : entries_) {
    const uint64_t look = e.component->LookDigest();
    const uint64_t shape = e.component->ShapeDigest();
    if (look != e.look) e.pending |= static_cast<ChangeMask>(Change::Material);
    if (shape != e.shape) e.pending |= static_cast<ChangeMask>(Change::Mesh);
    e.look = look;
    e.shape = shape;
  }
  // Callbacks only read, so the list stands still while they run.
  for (Entry& e : entries_) {
    if (!e.pending) continue;
    const ChangeMask what = e.pending;
    // Cleared before the callbacks, so the bits are not sent again next time.
    e.pending = 0;
    for (size_t i = 0; i < watchers_.size(); ++i)
      if (e.watchers & (1u << i)) watchers_[i]->Changed(*e.component, what);
  }
}

}  // namespace bistrova
