#pragma once
// Colliders, bodies, trigger contacts and ray casts. Bodies are not simulated: they move
// only where their objects are moved. At each fixed step (50 Hz) every overlapping pair in
// which one collider is a trigger and at least one side has a Rigidbody (a body's colliders
// include those on its child objects) reports to the behaviours on both colliders' objects
// and, when different, on their bodies' objects:
//   OnTriggerEnter on the first step they overlap, OnTriggerStay on each later step,
//   OnTriggerExit on the first step apart.
// A contact that ends because a collider is disabled or destroyed, its object deactivated,
// it stops being a trigger, or the body is removed ends silently: neither side gets an
// exit (as in common engines; a handler cannot be asked about a collider that is gone).
//
// Shapes are oriented and scaled with their objects: boxes take the lossy scale per axis,
// spheres the largest axis scale, capsules the largest scale across their axis.
#include <limits>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

class Rigidbody;

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };
  Vec3 center;  // local offset of the shape
  bool isTrigger = false;
  // The nearest Rigidbody on this object or a parent, or null.
  Rigidbody* attachedRigidbody() const;

  // Ray against this shape in world space; distance of the nearest hit along the ray.
  virtual bool Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const = 0;
  // World-space bounds (axis-aligned).
  virtual void Bounds(Vec3& min, Vec3& max) const = 0;
  Shape shape() const { return shape_; }

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}
  void OnAttached() override;
  void OnDetached() override;

 private:
  Shape shape_;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec3 size{1, 1, 1};
  bool Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const override;
  void Bounds(Vec3& min, Vec3& max) const override;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
  bool Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const override;
  void Bounds(Vec3& min, Vec3& max) const override;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  bool Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const override;
  void Bounds(Vec3& min, Vec3& max) const override;
};

class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = false;  // kept for content; bodies are not simulated

 protected:
  void OnAttached() override;
  void OnDetached() override;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

class Physics {
 public:
  // Nearest collider (triggers included) on the ray within maxDistance.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity());
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
  // Whether two colliders overlap now (their shapes as they stand).
  static bool Overlap(const Collider& a, const Collider& b);
};

class PhysicsModule : public EngineModule {
 public:
  // Trigger contacts.
  void FixedStep() override;
  // Pointer press, drag, release on colliders (after the interface had its turn).
  void PreUpdate() override;

  static PhysicsModule* Get();
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* b);
  void Unregister(Rigidbody* b);
  // attachedRigidbody through the module's index of bodies.
  Rigidbody* BodyOf(const Collider& c);

 private:
  struct Contact {
    Ref<Collider> a, b;
    uint64_t idA, idB;
    bool seen;
  };
  std::vector<Collider*> colliders_;
  std::vector<uint64_t> ids_;
  uint64_t nextId_ = 1;
  std::vector<Contact> contacts_;  // sorted by (idA, idB)
  std::vector<Rigidbody*> bodies_;
  std::vector<std::pair<const GameObject*, Rigidbody*>> bodyIndex_;  // by object, rebuilt on change
  bool bodyIndexStale_ = true;
  Ref<GameObject> mouseTarget_;
};

}  // namespace bistrova
