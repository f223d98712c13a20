#pragma once
// The scene graph: objects in a hierarchy with transforms, components on objects, and safe
// references that know when their target has been destroyed.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object_type.h"

namespace bistrova {

class Object;
class GameObject;
class Component;
class Behaviour;
class Scene;
class Engine;
class SceneChanges;

// Shared by an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
  Object* target = nullptr;
};

// Thrown when game code uses a reference whose target is gone; the engine catches it
// around every callback and logs it, so one faulty callback never takes the game down.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What AddComponent tells a new component of its own class; behaviours learn which
// frame callbacks their class overrides (platform/behaviour.h).
inline void NoteClass(const void* /*component*/) {}

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& life() const { return life_; }
  // Destroy() has been asked for; the object goes away at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }
  // Readable type name for logs.
  std::string TypeName() const;

 private:
  friend class Engine;
  friend class GameObject;
  std::shared_ptr<LifeToken> life_;
  bool destroyRequested_ = false;
};

// A reference that reads as empty once its target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                   // NOLINT(google-explicit-constructor)
  Ref(T* p) : ptr_(p), token_(p ? p->life() : nullptr) {}  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT(google-explicit-constructor)

  T* get() const { return token_ && token_->target ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* Checked() const {
    T* p = get();
    if (!p)
      throw MissingReferenceError(token_ ? "the object of this reference has been destroyed" : "reference not set");
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

// Rectangle layout of interface objects: size from anchors and size delta, as in a
// canvas. Objects without it are plain 3D objects.
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
};

class GameObject final : public Object {
 public:
  // Creates an object under parent, or as a root of the active scene (the scene being
  // built while a scene loads).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  std::string name;
  // Free-form tag for content (e.g. the mesh kind); not used by the engine.
  std::string tag;

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy
  GameObject* parent() const { return parent_; }
  // Moves under newParent (nullptr: scene root). worldPositionStays keeps the world pose.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;               // nullptr when out of range
  GameObject* FindChild(std::string_view name) const;  // direct child by name
  // Descendant by path of child names "A/B/C", relative to this object; nullptr if absent.
  GameObject* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  GameObject* root();
  Scene* scene() const { return scene_; }
  bool IsChildOf(const GameObject* ancestor) const;

  // --- transform (local values are relative to the parent)
  Vec3 localPosition() const { return localPosition_; }
  // Setting a pose to the very value it has changes nothing: no notice, kept matrices stay.
  void SetLocalPosition(Vec3 p) { Assign(localPosition_, p); }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { Assign(localRotation_, q.Normalized()); }
  Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(Vec3 e) { Assign(localRotation_, Quat::Euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { Assign(localScale_, s); }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  // Kept until any transform changes, so repeated questions in a frame cost one product.
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  // Grows whenever the object or a parent moved, had its rect asked for or was reparented:
  // work that depends only on where the object lies and how large its rect is can keep its
  // answer while this stands. A walk up the parents, no matrix work.
  uint64_t placementStamp() const {
    uint64_t stamp = 0;
    for (const GameObject* o = this; o; o = o->parent_) stamp = o->movedAt_ > stamp ? o->movedAt_ : stamp;
    return stamp;
  }
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

  // --- interface rectangle
  bool isRect() const { return rect_ != nullptr; }
  // Makes the object a rect object on first use. Taken to be changed when asked for (the
  // object may have moved: kept matrices are dropped, a change notice is due), so write
  // through it at once rather than keep it across other work.
  RectLayout& rect();
  const RectLayout* rectOrNull() const { return rect_.get(); }
  // Size of the rectangle in its own local units.
  Vec2 rectSize() const;

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->class_ = &ComponentClass::Of<T>();
    NoteClass(raw);  // found by argument lookup: behaviour.h has the one for behaviours
    AttachComponent(std::move(c));
    return raw;
  }
  // Found by type (T or a class derived from it), in attach order.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then descendants depth first; includeInactive as named.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // --- lookups across the loaded scenes (active objects only)
  static GameObject* FindByName(std::string_view nameOrPath);

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneChanges;
  static constexpr size_t kNotMoved = static_cast<size_t>(-1);
  GameObject() = default;
  // Change notices: the object's world matrix may have changed (noted once a frame).
  void NoteMoved() {
    movedAt_ = transformGeneration_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (movedSlot_ == kNotMoved) MarkMoved();
  }
  // Bumped by every transform change anywhere; kept matrices are good while it stands.
  static inline std::atomic<uint64_t> transformGeneration_{1};
  void MarkMoved();
  // Bit for bit, so a -0 written over a 0 still counts as a change. Poses are made of floats
  // only, so their bits are the floats' with no padding between.
  template <class T>
  void Assign(T& field, const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0 && alignof(T) == alignof(float));
    std::array<uint32_t, sizeof(T) / sizeof(uint32_t)> was, now;
    std::memcpy(was.data(), &field, sizeof(T));
    std::memcpy(now.data(), &value, sizeof(T));
    if (was == now) return;
    field = value;
    NoteMoved();
  }
  void AttachComponent(std::unique_ptr<Component> c);
  void RefreshActive();  // recomputes activeInHierarchy_ down the subtree
  void SetSceneRecursive(Scene* scene);
  Vec3 AnchorShift() const;
  Mat4 LocalMatrix() const;

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::unique_ptr<RectLayout> rect_;
  size_t movedSlot_ = kNotMoved;  // in the engine's moved list, while a notice is due
  uint64_t movedAt_ = 0;          // the transform generation of this object's last change
  mutable uint64_t worldGeneration_ = 0;
  mutable uint64_t inverseGeneration_ = 0;
  mutable Mat4 world_;
  mutable Mat4 inverse_;
};

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  // Components are enabled unless switched off; a disabled component takes no part in
  // updates, physics or drawing.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Whether this is a T (or derives from one), and as a T: dynamic_cast's answers,
  // without its cost after the first question per class.
  template <class T>
  T* As() {
    return class_ ? class_->template Cast<T>(this) : dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<const T>();
  }
  template <class T>
  bool Is() const {
    return As<T>() != nullptr;
  }

 protected:
  // Called once when added to its object (before any lifecycle callback) and when it is
  // finally destroyed. Engine modules use them to keep their registries.
  virtual void OnAttached() {}
  virtual void OnDetached() {}
  // What a renderer reads of the component's look and of its shape, boiled down to a
  // number each, so change notices can tell when a field was set; 0: nothing to tell.
  virtual uint64_t LookDigest() const { return 0; }
  virtual uint64_t ShapeDigest() const { return 0; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneChanges;
  ComponentClass* class_ = nullptr;
  size_t watchSlot_ = static_cast<size_t>(-1);  // in the change notices' watched list
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  size_t slot_ = static_cast<size_t>(-1);           // index in the engine's component list
  size_t behaviourSlot_ = static_cast<size_t>(-1);  // index in its behaviour list
};

// ---------------------------------------------------------------- component lookups

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = c->template As<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = c->template As<T>()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = c->template As<T>()) out.push_back(t);
  for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace bistrova
