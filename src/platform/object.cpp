/*
 * Keeps the object tree: life tokens, the tables behind component type lookups, hierarchy edits,
 * transforms and searches by name. An object is owned by its parent's child list or, without a
 * parent, by its scene's root list, so edits move unique_ptrs between those lists while callers
 * hold raw pointers. Pose changes end in NoteMoved, which raises one generation number shared by
 * the whole program; a kept matrix is good only while the number it was made under still stands.
 * Changes of hierarchy, activity and enabled state are passed on to the current Engine.
 */
#include "platform/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <typeinfo>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_changes.h"

namespace bistrova {

Object::Object() : life_(std::make_shared<LifeToken>()) { life_->target = this; }

// Runs after the destructors of derived classes, so references still resolve while those run. The
// token itself lives on as long as a Ref shares it.
Object::~Object() { life_->target = nullptr; }

// Uses the dynamic type, then drops everything up to the last "::", so bistrova::BoxCollider reads
// BoxCollider. If demangling fails, the mangled name is used instead.
std::string Object::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates its result with malloc, so it is released with free; a null result is
  // fine here.
  std::free(demangled);
  if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
  return out;
}

// ---------------------------------------------------------------- component types

namespace type_detail {
int NextQueryId() {
  // Relaxed order is enough: ids must be distinct, but they publish no other data.
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace type_detail

ComponentClass::~ComponentClass() {
  for (auto& page : pages_) delete[] page.load();
}

// Packs the answer into one number: the byte offset of the found part shifted left by two, with
// the low bit set. Offset 16 becomes 65 and Cast shifts it back to 16. Offset 0 becomes 1, which
// keeps it apart from kUnknown (0) and kNot (2).
int64_t ComponentClass::Learn(int id, Component* c, const void* found) const {
  const int64_t v =
      found ? (static_cast<int64_t>(static_cast<const char*>(found) - reinterpret_cast<const char*>(c)) << 2) | 1
            : kNot;
  if (id >= kPageSize * kPages) return v;  // past the table: asked again each time
  // The high bits of the id pick the page and the low six the entry: id 130 lies in page 2, entry
  // 2.
  std::atomic<std::atomic<int64_t>*>& slot = pages_[id >> kPageBits];
  std::atomic<int64_t>* page = slot.load(std::memory_order_acquire);
  if (!page) {
    // The trailing parentheses zero the entries, and zero is kUnknown, so a new page reads as not
    // yet asked.
    auto* fresh = new std::atomic<int64_t>[kPageSize]();
    // On failure the exchange loads the winning page into page, so the store below goes to the
    // shared one either way.
    if (slot.compare_exchange_strong(page, fresh, std::memory_order_acq_rel))
      page = fresh;
    else
      delete[] fresh;  // another thread's page won
  }
  page[id & (kPageSize - 1)].store(v, std::memory_order_relaxed);
  return v;
}

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  Engine& engine = Engine::Current();
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<GameObject> owned(new GameObject());
  GameObject* o = owned.get();
  o->name = std::move(name);
  if (parent) {
    o->parent_ = parent;
    o->scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
  } else {
    Scene* scene = engine.sceneForNewObjects();
    o->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  }
  engine.NoteHierarchyChanged();
  // Must follow the linking, since it reads parent_. A new object starts with activeInHierarchy_
  // false, so under an active parent or as a root this turns it on and tells the engine; under an
  // inactive parent nothing is reported.
  o->RefreshActive();
  return o;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

// Stops where the result is unchanged: children depend on this flag and their own activeSelf_, so
// nothing below can differ either.
void GameObject::RefreshActive() {
  bool want = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
  if (want == activeInHierarchy_) return;
  // Set before the engine is told, so callbacks and the children's own refresh read the new state.
  activeInHierarchy_ = want;
  Engine::Current().OnActiveChanged(this, want);
  // Callbacks may add or remove children; index loop tolerates both.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

namespace {
// The list that owns the children of parent, or the scene's roots when parent is null. The
// accessors give const views; the cast lets callers edit the lists.
std::vector<std::unique_ptr<GameObject>>& SiblingList(Scene* scene, GameObject* parent) {
  if (parent) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(parent->children());
  return const_cast<std::vector<std::unique_ptr<GameObject>>&>(scene->roots());
}
}  // namespace

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so making an object its own parent is refused as well.
  for (GameObject* a = newParent; a; a = a->parent_)
    if (a == this) return;  // refusing to make a cycle
  Vec3 worldPos{};
  Quat worldRot{};
  Vec3 worldScale{};
  if (worldPositionStays) {
    // The world pose has to be read before relinking, while the old parents still define it.
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  auto& from = SiblingList(scene_, parent_);
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  // Ownership is taken out first; erasing the entry while it still held the object would destroy
  // it.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  NoteMoved();  // kept matrices of this subtree went with the old parent
  Scene* target = newParent ? newParent->scene_ : Engine::Current().sceneForNewObjects();
  // An object of the persistent scene stays there when it becomes a root, rather than joining the
  // scene that new objects go to.
  if (!newParent && scene_ == Engine::Current().persistentScene()) target = scene_;
  SiblingList(target, newParent).push_back(std::move(owned));
  if (target != scene_) SetSceneRecursive(target);
  Engine::Current().NoteHierarchyChanged();
  if (worldPositionStays) {
    // These setters convert through parent_, so they work only once the new parent is in place.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // A parent scale of nearly zero cannot be divided out; the world value is then kept as the
    // local one. Otherwise a world scale of 6 under a parent scale of 2 gives 3.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // localScale_ was written directly, not through Assign, so matrices kept since the notice above
  // must be dropped here.
  NoteMoved();
  RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

// An empty path gives this object, and so "A/" gives the child A. Each step takes the first child
// of that name without backtracking: if two children are called A and only the second has a B,
// "A/B" is not found.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    cur = cur->FindChild(part);
    if (!cur) return nullptr;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = SiblingList(scene_, parent_);
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  // The index counts positions after removal: moving A to 2 in [A, B, C] gives [B, C, A]. The
  // upper limit of size - 1 is then the end of the shortened list, still a valid place to insert.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  std::unique_ptr<GameObject> owned = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(owned));
  Engine::Current().NoteHierarchyChanged();
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// An object counts as a child of itself; a null ancestor gives false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

RectLayout& GameObject::rect() {
  if (!rect_) rect_ = std::make_unique<RectLayout>();
  NoteMoved();
  return *rect_;
}

// Only the notice depends on an engine that is watching; NoteMoved has raised the generation by
// then.
void GameObject::MarkMoved() {
  if (Engine* e = Engine::CurrentOrNull(); e && e->sceneChanges().watching()) e->sceneChanges().Moved(*this);
}

// The anchors' span as a share of the parent's size, plus sizeDelta. With a parent 400 wide,
// anchors at 0.25 and 0.75 and a delta of -20, the width is 180. Under a parent without a rect,
// sizeDelta alone counts.
Vec2 GameObject::rectSize() const {
  if (!rect_) return {0, 0};
  Vec2 size = rect_->sizeDelta;
  if (parent_ && parent_->rect_) {
    Vec2 ps = parent_->rectSize();
    size.x += (rect_->anchorMax.x - rect_->anchorMin.x) * ps.x;
    size.y += (rect_->anchorMax.y - rect_->anchorMin.y) * ps.y;
  }
  return size;
}

// Distance from the parent's pivot to the anchor point that localPosition_ is measured from. With
// both anchors at 1 in a parent 400 wide whose pivot is 0.5, x shifts by 200.
Vec3 GameObject::AnchorShift() const {
  if (!rect_ || !parent_ || !parent_->rect_) return {};
  Vec2 ps = parent_->rectSize();
  const RectLayout& r = *rect_;
  float refX = r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x;
  float refY = r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y;
  return {(refX - parent_->rect_->pivot.x) * ps.x, (refY - parent_->rect_->pivot.y) * ps.y, 0};
}

Mat4 GameObject::LocalMatrix() const { return Mat4::TRS(localPosition_ + AnchorShift(), localRotation_, localScale_); }

Mat4 GameObject::localToWorldMatrix() const {
  // The shared generation starts at 1 and an object's kept one at 0, so the first question always
  // computes. A move of an unrelated object also makes the kept matrix stale.
  const uint64_t now = transformGeneration_.load(std::memory_order_relaxed);
  if (worldGeneration_ == now) return world_;
  // Multiplied in this order every time, so a kept matrix is the very one worked out afresh.
  Mat4 m = LocalMatrix();
  for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  world_ = m;
  worldGeneration_ = now;
  return m;
}

Mat4 GameObject::worldToLocalMatrix() const {
  const uint64_t now = transformGeneration_.load(std::memory_order_relaxed);
  if (inverseGeneration_ == now) return inverse_;
  inverse_ = localToWorldMatrix().Inverse();
  inverseGeneration_ = now;
  return inverse_;
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition_ + AnchorShift();
  return parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_ + AnchorShift());
}

// The inverse of position(): the anchor shift added there is taken off again here, so reading back
// gives p up to rounding.
void GameObject::SetPosition(Vec3 p) {
  Vec3 local = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
  Assign(localPosition_, local - AnchorShift());
}

Quat GameObject::rotation() const {
  Quat q = localRotation_;
  for (const GameObject* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void GameObject::SetRotation(Quat q) {
  Quat parentRot = parent_ ? parent_->rotation() : Quat::Identity();
  Assign(localRotation_, (parentRot.Inverse() * q).Normalized());
}

// Multiplies scales axis by axis and ignores rotations, so under rotated parents with uneven scale
// it is an approximation.
Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
  return s;
}

void GameObject::LookAt(Vec3 worldPoint, Vec3 upAxis) {
  Vec3 dir = worldPoint - position();
  // Closer than about a millionth of a unit there is no usable direction, and the rotation stays
  // as it is.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, upAxis));
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer and the list entry are in place before the engine hears of the component.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine::Current().OnComponentAttached(raw);
}

GameObject* GameObject::FindByName(std::string_view nameOrPath) {
  Engine& e = Engine::Current();
  std::string_view first = nameOrPath;
  std::string_view rest;
  if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    first = nameOrPath.substr(0, slash);
    rest = nameOrPath.substr(slash + 1);
  }
  // With a path, the first part must name a root, and roots sharing that name are tried in turn.
  // Checking the found object is enough for those between, as it cannot be active under an
  // inactive parent. A name ending in a slash leaves rest empty and goes to the plain search,
  // slash included.
  if (!rest.empty()) {
    for (GameObject* r : e.AllRoots())
      if (r->name == first && r->activeInHierarchy())
        if (GameObject* f = r->Find(rest); f && f->activeInHierarchy()) return f;
    return nullptr;
  }
  std::vector<GameObject*> stack;
  auto roots = e.AllRoots();
  // Pushed in reverse, so the stack yields the first root, and below it the first child, first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object skips its whole subtree, which is inactive too.
    if (!o->activeInHierarchy()) continue;
    if (o->name == nameOrPath) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine::Current().OnEnabledChanged(this);
}

// False for a component not yet attached, whose gameObject_ is null.
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

}  // namespace bistrova
