/*
 * Turns colliders into world-space shapes, answers ray and overlap questions about them, and sends
 * trigger and mouse callbacks to behaviours. Colliders and bodies register with the module when
 * attached; FixedStep takes a snapshot of the live colliders, finds the touching pairs and
 * compares them with the contacts kept from the step before to choose enter, stay or exit.
 * Callbacks run game code that may switch off or destroy things, so they come after the pair
 * search and go through Ref values that are read again before use. PreUpdate works apart from this
 * and keeps the pressed object between calls.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/input.h"
#include "platform/ui/event_system.h"

namespace bistrova {

// ---------------------------------------------------------------- world shapes

namespace {

// A collider frozen in world space, with scale already applied. Which of half, radius, a and b
// mean anything depends on kind; center, rotation and the bounds are filled for all three.
struct Shape {
  enum class Kind { Box, Sphere, Capsule } kind = Kind::Sphere;
  Vec3 center;
  Quat rotation;
  Vec3 half;         // box
  float radius = 0;  // sphere, capsule
  Vec3 a, b;         // capsule segment
  Vec3 min, max;     // bounds
};

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vec3 v) { return std::max({v.x, v.y, v.z}); }
float Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vec3 UnitAxis(int i) { return i == 0 ? Vec3{1, 0, 0} : (i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}); }

// Reads the transform as it is now, so the result goes stale once the object moves. The casts rely
// on shape() matching the collider's real class.
Shape ShapeOf(const Collider& c) {
  const GameObject& o = *c.gameObject();
  Shape s;
  s.center = o.TransformPoint(c.center);
  s.rotation = o.rotation();
  // Mirrored objects have negative scale; sizes need its magnitude.
  Vec3 scale = Abs(o.lossyScale());
  if (c.shape() == Collider::Shape::Box) {
    auto* box = static_cast<const BoxCollider*>(&c);
    s.kind = Shape::Kind::Box;
    s.half = Abs(Scale(box->size, scale)) * 0.5f;
    Vec3 ext;
    // Bounds of a turned box: each half extent is spread over the world axes its direction
    // touches. Half extents (2, 1, 1) turned 90 degrees about z give (1, 2, 1).
    for (int i = 0; i < 3; ++i) {
      Vec3 axis = s.rotation * UnitAxis(i);
      ext += Abs(axis) * Axis(s.half, i);
    }
    s.min = s.center - ext;
    s.max = s.center + ext;
  } else if (c.shape() == Collider::Shape::Sphere) {
    auto* sphere = static_cast<const SphereCollider*>(&c);
    s.kind = Shape::Kind::Sphere;
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
    // (1, 3, 2) becomes 1.5.
    s.radius = std::fabs(sphere->radius) * MaxOf(scale);
    s.min = s.center - Vec3::One() * s.radius;
    s.max = s.center + Vec3::One() * s.radius;
  } else {
    auto* cap = static_cast<const CapsuleCollider*>(&c);
    s.kind = Shape::Kind::Capsule;
    int dir = std::clamp(cap->direction, 0, 2);
    float along = Axis(scale, dir);
    // The two axes other than dir, found by wrapping round: for dir 2 they are 0 and 1. The larger
    // scale sets the radius.
    float across = std::max(Axis(scale, (dir + 1) % 3), Axis(scale, (dir + 2) % 3));
    s.radius = std::fabs(cap->radius) * across;
    // The height includes both round ends, so the inner segment is shorter: height 2 with radius
    // 0.5 leaves a half length of 0.5. A height below twice the radius gives 0, and the capsule
    // acts as a sphere.
    float halfLen = std::max(0.0f, std::fabs(cap->height) * along * 0.5f - s.radius);
    Vec3 axis = s.rotation * UnitAxis(dir);
    s.a = s.center - axis * halfLen;
    s.b = s.center + axis * halfLen;
    Vec3 r = Vec3::One() * s.radius;
    s.min = Vec3{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)} - r;
    s.max = Vec3{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)} + r;
  }
  return s;
}

// Projects p onto the line and clamps to the ends; a segment of almost no length gives a, which
// avoids dividing by zero.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.SqrLength();
  if (len2 < 1e-12f) return a;
  return a + ab * Clamp01(Dot(p - a, ab) / len2);
}

// Squared distance between segments p1-q1 and p2-q2 (the standard clamped solution).
float SegmentSegmentSq(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  // s and t are the positions of the nearest points along the first and second segment, both kept
  // within 0 to 1. Segments of zero length are valid input, as Overlaps passes spheres that way.
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.SqrLength(), e = d2.SqrLength(), f = Dot(d2, r);
  float s = 0, t = 0;
  constexpr float kEps = 1e-12f;
  if (a <= kEps && e <= kEps) return r.SqrLength();
  if (a <= kEps) {
    t = Clamp01(f / e);
  } else {
    float c = Dot(d1, r);
    if (e <= kEps) {
      s = Clamp01(-c / a);
    } else {
      float b = Dot(d1, d2);
      float denom = a * e - b * b;
      // For parallel segments denom is near zero and many pairs are equally near, so s starts at 0
      // and t follows from it.
      s = denom > kEps ? Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment, so s has to be worked out again for that
      // end.
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).SqrLength();
}

// Point in the box's own frame (centred, unrotated).
Vec3 ToBox(const Shape& box, Vec3 p) { return box.rotation.Conjugate() * (p - box.center); }

// Zero when the point is inside or on the box. With half extents of 1, the point (3, 0, 2) is 2
// and 1 beyond the faces, which gives 5.
float PointBoxSq(const Shape& box, Vec3 p) {
  Vec3 l = ToBox(box, p);
  Vec3 d{std::max(0.0f, std::fabs(l.x) - box.half.x), std::max(0.0f, std::fabs(l.y) - box.half.y),
         std::max(0.0f, std::fabs(l.z) - box.half.z)};
  return d.SqrLength();
}

float SegmentBoxSq(const Shape& box, Vec3 a, Vec3 b) {
  // Along the segment each axis is below, inside or above the box between the points where
  // it crosses a face; on each such piece the squared distance is a quadratic in t.
  Vec3 p = ToBox(box, a), d = ToBox(box, b) - p;
  // Room for both ends and at most two face crossings on each of three axes, eight in all.
  float cuts[8] = {0, 1};
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    float pi = Axis(p, i), di = Axis(d, i), h = Axis(box.half, i);
    // An axis the segment does not move along has no crossing, and dividing by di would blow up.
    if (std::fabs(di) < 1e-12f) continue;
    for (float face : {-h, h}) {
      float t = (face - pi) / di;
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  for (int k = 1; k < n; ++k)  // a handful of cuts: insertion sort
    for (int m = k; m > 0 && cuts[m - 1] > cuts[m]; --m) std::swap(cuts[m - 1], cuts[m]);
  float best = 1e30f;
  auto at = [&](float t) { return PointBoxSq(box, a + (b - a) * t); };
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = cuts[k], t1 = cuts[k + 1];
    // No face is crossed within a piece, so its midpoint tells for the whole of it which axes are
    // outside.
    float mid = (t0 + t1) * 0.5f;
    // The quadratic of this piece: sum over outside axes of (p + d t - face)^2.
    float qa = 0, qb = 0;
    for (int i = 0; i < 3; ++i) {
      float pi = Axis(p, i), di = Axis(d, i), h = Axis(box.half, i);
      float x = pi + di * mid;
      if (x > h || x < -h) {
        float face = x > h ? h : -h;
        qa += di * di;
        qb += 2 * di * (pi - face);
      }
    }
    // The lowest point of the quadratic, held to this piece. When qa is zero the distance does not
    // change along the piece and any t will do. For a box of half extent 1 and a segment from (-3,
    // 2, 0) to (3, 2, 0), the piece between t = 1/3 and 2/3 is such a case, with a squared
    // distance of 1.
    float t = qa > 1e-12f ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
    best = std::min({best, at(t), at(t0), at(t1)});
  }
  return best;
}

// Separating axis test: two boxes are apart exactly when their projections are apart on one of the
// three face directions of either box or the nine cross products of their edges.
bool BoxBox(const Shape& p, const Shape& q) {
  Vec3 ax[3], bx[3];
  for (int i = 0; i < 3; ++i) {
    ax[i] = p.rotation * UnitAxis(i);
    bx[i] = q.rotation * UnitAxis(i);
  }
  Vec3 t = q.center - p.center;
  auto separated = [&](Vec3 axis) {
    // Parallel edges give a cross product near zero, which would compare rounding noise; the face
    // directions cover that case.
    if (axis.SqrLength() < 1e-10f) return false;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += Axis(p.half, i) * std::fabs(Dot(ax[i], axis));
      rb += Axis(q.half, i) * std::fabs(Dot(bx[i], axis));
    }
    // Axes need no normalizing, since both sides grow with their length. The comparison is strict,
    // so boxes that just touch count as overlapping.
    return std::fabs(Dot(t, axis)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(ax[i]) || separated(bx[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(Cross(ax[i], bx[j]))) return false;
  return true;
}

bool Overlaps(const Shape& p, const Shape& q) {
  using K = Shape::Kind;
  if (p.kind == K::Box && q.kind == K::Box) return BoxBox(p, q);
  // Puts the box first. This recurses at most once, because two boxes were dealt with above.
  if (q.kind == K::Box) return Overlaps(q, p);
  float r = q.radius;
  if (p.kind == K::Box) {
    if (q.kind == K::Sphere) return PointBoxSq(p, q.center) <= r * r;
    return SegmentBoxSq(p, q.a, q.b) <= r * r;
  }
  float rr = (p.radius + q.radius) * (p.radius + q.radius);
  // A sphere is taken as a segment of zero length, so one distance test serves spheres and
  // capsules in any mix.
  Vec3 pa = p.kind == K::Sphere ? p.center : p.a, pb = p.kind == K::Sphere ? p.center : p.b;
  Vec3 qa = q.kind == K::Sphere ? q.center : q.a, qb = q.kind == K::Sphere ? q.center : q.b;
  return SegmentSegmentSq(pa, pb, qa, qb) <= rr;
}

// Touching counts, in line with the exact tests; a strict comparison here would drop pairs that
// they accept.
bool BoundsOverlap(const Shape& p, const Shape& q) {
  return p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y && q.min.y <= p.max.y && p.min.z <= q.max.z &&
         q.min.z <= p.max.z;
}

// --- rays (a ray starting inside a shape does not hit it)

bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
  // Solves for the entry point with d taken to be of unit length, which is why no leading
  // coefficient appears. From 5 units away, aimed at the centre of a sphere of radius 1: b = -5,
  // cc = 24, disc = 1, t = 4.
  Vec3 m = o - c;
  float b = Dot(m, d);
  float cc = m.SqrLength() - r * r;
  if (cc <= 0) return false;  // inside
  // The centre lies behind the origin, and with the origin outside the sphere nothing ahead can be
  // hit.
  if (b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool RayBox(const Shape& box, const Ray& ray, float& t, Vec3& normal) {
  // Works in the box's own frame, where the faces lie at plus and minus half on each axis. The ray
  // is inside during the overlap of the three intervals between opposite faces; tmin is the latest
  // entry and tmax the earliest exit.
  Vec3 o = ToBox(box, ray.origin);
  Vec3 d = box.rotation.Conjugate() * ray.direction;
  float tmin = -1e30f, tmax = 1e30f;
  int hitAxis = -1;
  float hitSign = 1;
  for (int i = 0; i < 3; ++i) {
    float oi = Axis(o, i), di = Axis(d, i), h = Axis(box.half, i);
    // Parallel to this pair of faces: the ray either stays between them all along or misses.
    if (std::fabs(di) < 1e-12f) {
      if (oi < -h || oi > h) return false;
      continue;
    }
    float t1 = (-h - oi) / di, t2 = (h - oi) / di;
    // Sign of the face entered: moving in the positive direction the ray meets the negative face
    // first, otherwise the swap turns it round. From x = -5 along +x at a half extent of 1, entry
    // is at 4, exit at 6, and the normal is -x.
    float sign = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      hitAxis = i;
      hitSign = sign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (tmin < 0 || hitAxis < 0) return false;  // behind, or starting inside
  t = tmin;
  normal = box.rotation * (UnitAxis(hitAxis) * hitSign);
  return true;
}

bool RayCapsule(const Shape& cap, const Ray& ray, float& t, Vec3& normal) {
  Vec3 o = ray.origin, d = ray.direction;
  // Tested against the whole capsule, because the sphere tests below notice only an origin inside
  // their own ball. From the middle of a long capsule the ray would otherwise hit an end ball from
  // within.
  if ((o - ClosestOnSegment(o, cap.a, cap.b)).SqrLength() <= cap.radius * cap.radius) return false;
  float best = 1e30f;
  Vec3 axis = cap.b - cap.a;
  float len = axis.Length();
  if (len > 1e-6f) {
    Vec3 u = axis / len;
    // Side of the cylinder: components across the axis.
    Vec3 m = o - cap.a;
    // With the parts along the axis removed, the side becomes a circle test in the plane across
    // it.
    Vec3 dp = d - u * Dot(d, u), mp = m - u * Dot(m, u);
    float A = dp.SqrLength(), B = Dot(mp, dp), C = mp.SqrLength() - cap.radius * cap.radius;
    // A ray parallel to the axis cannot enter through the side, only through an end.
    if (A > 1e-12f) {
      float disc = B * B - A * C;
      if (disc >= 0) {
        float tc = (-B - std::sqrt(disc)) / A;
        float along = Dot(m + d * tc, u);
        // Counts only between the ends of the segment; past them the surface belongs to the end
        // balls.
        if (tc >= 0 && along >= 0 && along <= len) best = tc;
      }
    }
  }
  float ts;
  // The parts of the end balls hidden inside the cylinder do no harm: the ray reaches the outer
  // surface before them, and the smallest value wins.
  if (RaySphere(o, d, cap.a, cap.radius, ts)) best = std::min(best, ts);
  if (RaySphere(o, d, cap.b, cap.radius, ts)) best = std::min(best, ts);
  if (best >= 1e29f) return false;
  t = best;
  Vec3 p = o + d * t;
  // The direction away from the nearest point of the segment is right for both the side and the
  // round ends.
  normal = (p - ClosestOnSegment(p, cap.a, cap.b)).Normalized();
  return true;
}

bool RayShape(const Shape& s, const Ray& ray, float& t, Vec3& normal) {
  switch (s.kind) {
    case Shape::Kind::Box:
      return RayBox(s, ray, t, normal);
    case Shape::Kind::Sphere:
      if (!RaySphere(ray.origin, ray.direction, s.center, s.radius, t)) return false;
      normal = (ray.origin + ray.direction * t - s.center).Normalized();
      return true;
    case Shape::Kind::Capsule:
      return RayCapsule(s, ray, t, normal);
  }
  return false;
}

bool Live(const Collider& c) { return c.enabled() && c.gameObject() && c.gameObject()->activeInHierarchy(); }

bool RaycastCollider(const Collider& c, const Ray& ray, float maxDistance, float& distance, Vec3& normal) {
  // The shape tests need a unit direction, and it makes t a distance in world units, fit to
  // compare with maxDistance.
  Ray r{ray.origin, ray.direction.Normalized()};
  // A unit direction has squared length 1, so this turns away one that could not be normalized,
  // such as zero.
  if (r.direction.SqrLength() < 0.5f) return false;
  float t;
  // On failure distance is left alone, but normal may already be written when the hit lies beyond
  // maxDistance.
  if (!RayShape(ShapeOf(c), r, t, normal) || t > maxDistance) return false;
  distance = t;
  return true;
}

void Bounds(const Collider& c, Vec3& min, Vec3& max) {
  Shape s = ShapeOf(c);
  min = s.min;
  max = s.max;
}

}  // namespace

// ---------------------------------------------------------------- components

Rigidbody* Collider::attachedRigidbody() const {
  // The nearest body on the object itself or up its parents.
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnAttached() {
  // Without an engine or its physics module the collider simply goes unregistered.
  if (PhysicsModule* m = PhysicsModule::Get()) m->Register(this);
}
void Collider::OnDetached() {
  if (PhysicsModule* m = PhysicsModule::Get()) m->Unregister(this);
}
void Rigidbody::OnAttached() {
  if (PhysicsModule* m = PhysicsModule::Get()) m->Register(this);
}
void Rigidbody::OnDetached() {
  if (PhysicsModule* m = PhysicsModule::Get()) m->Unregister(this);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
  return RaycastCollider(*this, ray, maxDistance, distance, normal);
}
// The qualified name is needed: inside the class, Bounds would mean this method.
void BoxCollider::Bounds(Vec3& min, Vec3& max) const { bistrova::Bounds(*this, min, max); }
bool SphereCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
  return RaycastCollider(*this, ray, maxDistance, distance, normal);
}
void SphereCollider::Bounds(Vec3& min, Vec3& max) const { bistrova::Bounds(*this, min, max); }
bool CapsuleCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const {
  return RaycastCollider(*this, ray, maxDistance, distance, normal);
}
void CapsuleCollider::Bounds(Vec3& min, Vec3& max) const { bistrova::Bounds(*this, min, max); }

// ---------------------------------------------------------------- queries

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  // Finds the nearest hit among live colliders, triggers included, and leaves hit untouched when
  // there is none.
  PhysicsModule* m = PhysicsModule::Get();
  if (!m) return false;
  bool found = false;
  float best = maxDistance;
  for (Collider* c : m->colliders()) {
    if (!Live(*c)) continue;
    float d;
    Vec3 n;
    // The best distance so far is passed as the limit, so farther colliders fail early. At equal
    // distance the one registered first stays.
    if (c->Raycast(ray, best, d, n) && (!found || d < best)) {
      found = true;
      best = d;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hit.distance = d;
      hit.normal = n;
      hit.point = ray.origin + ray.direction.Normalized() * d;
    }
  }
  return found;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) {
  return Raycast(Ray{origin, direction.Normalized()}, hit, maxDistance);
}

// Looks at geometry alone: whether the colliders are enabled, active or triggers is not asked. The
// cheap bounds test spares most distant pairs the exact one.
bool Physics::Overlap(const Collider& a, const Collider& b) {
  Shape p = ShapeOf(a), q = ShapeOf(b);
  return BoundsOverlap(p, q) && Overlaps(p, q);
}

// ---------------------------------------------------------------- module

PhysicsModule* PhysicsModule::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<PhysicsModule>() : nullptr;
}

// colliders_ and ids_ run in parallel. Ids only grow, so a new collider placed at a freed address
// is not mistaken for the old one in the contact keys.
void PhysicsModule::Register(Collider* c) {
  colliders_.push_back(c);
  ids_.push_back(nextId_++);
}

void PhysicsModule::Unregister(Collider* c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), c);
  if (it == colliders_.end()) return;
  size_t i = static_cast<size_t>(it - colliders_.begin());
  colliders_.erase(it);
  // The same index must go from both lists, or later colliders would take on their neighbours'
  // ids.
  ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(i));
  // Its contacts end silently: their references now read empty.
}

void PhysicsModule::Register(Rigidbody* b) {
  bodies_.push_back(b);
  bodyIndexStale_ = true;
}

void PhysicsModule::Unregister(Rigidbody* b) {
  std::erase(bodies_, b);
  bodyIndexStale_ = true;
}

// Gives the body on the nearest object up the parents, by binary search in a list sorted by object
// address. The list is rebuilt on the first question after a body was added or removed.
Rigidbody* PhysicsModule::BodyOf(const Collider& c) {
  if (bodyIndexStale_) {
    bodyIndex_.clear();
    for (Rigidbody* b : bodies_) bodyIndex_.push_back({b->gameObject(), b});
    // The first body added to an object is the one its colliders belong to.
    std::stable_sort(bodyIndex_.begin(), bodyIndex_.end(), [](auto& x, auto& y) { return x.first < y.first; });
    bodyIndexStale_ = false;
  }
  if (bodyIndex_.empty()) return nullptr;
  for (const GameObject* o = c.gameObject(); o; o = o->parent()) {
    auto it = std::lower_bound(bodyIndex_.begin(), bodyIndex_.end(), o,
                               [](auto& e, const GameObject* k) { return e.first < k; });
    if (it != bodyIndex_.end() && it->first == o) return it->second;
  }
  return nullptr;
}

namespace {

struct Entry {
  Collider* collider;
  uint64_t id;
  Rigidbody* body;
  Shape shape;
};

// A pair matters when at least one side is a trigger and at least one has a body. Colliders of the
// same body never form a contact with each other.
bool Eligible(const Collider& a, Rigidbody* bodyA, const Collider& b, Rigidbody* bodyB) {
  return (a.isTrigger || b.isTrigger) && (bodyA || bodyB) && bodyA != bodyB;
}

// Asks again with the present state, since callbacks can disable, reparent or destroy either side
// after the pair was found.
bool StillEligible(PhysicsModule& m, const Collider* a, const Collider* b) {
  if (!a || !b || !Live(*a) || !Live(*b)) return false;
  return Eligible(*a, m.BodyOf(*a), *b, m.BodyOf(*b));
}

enum class TriggerEvent { Enter, Stay, Exit };

// The behaviours that hear about a collider's contacts: on its object and on its body's.
using ListenerCache = std::unordered_map<uint64_t, std::vector<Ref<Behaviour>>>;  // by collider id

// Builds the list on the first question for a collider and reuses it through the step, so a
// behaviour added after that hears from the next step on.
const std::vector<Ref<Behaviour>>& Listeners(PhysicsModule& m, ListenerCache& cache, uint64_t id, const Collider& c) {
  auto inserted = cache.try_emplace(id);
  auto& list = inserted.first->second;
  if (!inserted.second) return list;
  auto add = [&list](const GameObject* o) {
    for (auto& comp : o->components())
      if (auto* b = comp->As<Behaviour>()) list.emplace_back(b);
  };
  add(c.gameObject());
  // A body on the collider's own object is skipped, or its behaviours would be told twice.
  if (Rigidbody* body = m.BodyOf(c); body && body->gameObject() != c.gameObject()) add(body->gameObject());
  return list;
}

void Tell(Engine& engine, const std::vector<Ref<Behaviour>>& listeners, Collider& other, TriggerEvent ev) {
  Ref<Collider> otherRef(&other);
  for (const auto& ref : listeners) {
    // Read afresh for each listener, because the callback before may have destroyed this behaviour
    // or the other collider.
    Behaviour* b = ref.get();
    Collider* o = otherRef.get();
    if (!b || !o || !b->isActiveAndEnabled()) continue;
    switch (ev) {
      case TriggerEvent::Enter:
        engine.SafeCall(b, "OnTriggerEnter", [b, o] { b->OnTriggerEnter(*o); });
        break;
      case TriggerEvent::Stay:
        engine.SafeCall(b, "OnTriggerStay", [b, o] { b->OnTriggerStay(*o); });
        break;
      case TriggerEvent::Exit:
        engine.SafeCall(b, "OnTriggerExit", [b, o] { b->OnTriggerExit(*o); });
        break;
    }
  }
}

}  // namespace

void PhysicsModule::FixedStep() {
  Engine& engine = Engine::Current();
  // Scratch kept from step to step, so a step allocates nothing once warm (steps never nest).
  static thread_local std::vector<Entry> live;
  static thread_local std::vector<size_t> order;
  static thread_local std::vector<Contact> now;
  live.clear();
  order.clear();
  now.clear();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (!Live(*c)) continue;
    // Shape and body are worked out once per collider here rather than once per pair.
    live.push_back({c, ids_[i], BodyOf(*c), ShapeOf(*c)});
  }
  // Sweep along x over the bounds, then the exact test.
  for (size_t i = 0; i < live.size(); ++i) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return live[a].shape.min.x < live[b].shape.min.x; });
  for (size_t oi = 0; oi < order.size(); ++oi) {
    const Entry& a = live[order[oi]];
    for (size_t oj = oi + 1; oj < order.size(); ++oj) {
      const Entry& b = live[order[oj]];
      // Sorted by left edge, so all later entries start farther right still: if a ends at x = 2
      // and b starts at 3, no more partners for a can follow.
      if (b.shape.min.x > a.shape.max.x) break;
      if (!Eligible(*a.collider, a.body, *b.collider, b.body)) continue;
      if (!BoundsOverlap(a.shape, b.shape) || !Overlaps(a.shape, b.shape)) continue;
      // The lower id goes first, so a pair has the same key in each step whichever side the sweep
      // met first.
      const Entry& lo = a.id < b.id ? a : b;
      const Entry& hi = a.id < b.id ? b : a;
      now.push_back({lo.collider, hi.collider, lo.id, hi.id, false});
    }
  }
  auto key = [](const Contact& c) { return std::make_pair(c.idA, c.idB); };
  std::sort(now.begin(), now.end(), [&](const Contact& x, const Contact& y) { return key(x) < key(y); });

  struct Pending {
    Ref<Collider> a, b;
    TriggerEvent ev;
    uint64_t idA, idB;
  };
  static thread_local std::vector<Pending> events;
  events.clear();
  size_t i = 0, j = 0;
  // Merges two lists sorted by key. With old contacts (1,2), (1,3) and new ones (1,3), (2,4), the
  // result is exit for 1-2, stay for 1-3 and enter for 2-4. contacts_ is in order because it is
  // the sorted list of the step before.
  while (i < contacts_.size() || j < now.size()) {
    bool takeOld = j >= now.size() || (i < contacts_.size() && key(contacts_[i]) < key(now[j]));
    bool takeNew = i >= contacts_.size() || (j < now.size() && key(now[j]) < key(contacts_[i]));
    if (takeOld) {
      Contact& old = contacts_[i++];
      // Apart now: an exit only if both sides are still there to be told.
      if (StillEligible(*this, old.a.get(), old.b.get()))
        events.push_back({old.a, old.b, TriggerEvent::Exit, old.idA, old.idB});
    } else if (takeNew) {
      Contact& c = now[j++];
      events.push_back({c.a, c.b, TriggerEvent::Enter, c.idA, c.idB});
    } else {
      Contact& c = now[j++];
      ++i;
      events.push_back({c.a, c.b, TriggerEvent::Stay, c.idA, c.idB});
    }
  }
  // Done before any callback, so the loop below can strike out pairs that end early. The old list
  // stays in now until the next step clears it.
  contacts_.swap(now);
  ListenerCache listeners;  // for this step's callbacks

  for (Pending& p : events) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    // With the contact removed, the pair starts again with an enter if it is eligible and touching
    // in a later step.
    if (p.ev != TriggerEvent::Exit && !StillEligible(*this, a, b)) {
      // An earlier callback switched one side off: the contact ends without a word.
      std::erase_if(contacts_, [&](const Contact& c) { return c.idA == p.idA && c.idB == p.idB; });
      continue;
    }
    // Only an exit can get here with a side missing, as the check above has caught the other
    // events.
    if (!a || !b) continue;
    // References into the cache stay valid while callbacks add entries.
    const auto& first = Listeners(*this, listeners, p.idA, *a);
    const auto& second = Listeners(*this, listeners, p.idB, *b);
    Tell(engine, first, *b, p.ev);
    // The first round of callbacks may have destroyed either collider, so both are looked up
    // again.
    a = p.a.get();
    b = p.b.get();
    if (a && b) Tell(engine, second, *a, p.ev);
  }
}

void PhysicsModule::PreUpdate() {
  Engine& engine = Engine::Current();
  auto send = [&](GameObject* o, const char* what, void (Behaviour::*fn)()) {
    if (!o) return;
    // Targets are collected before the first call, since a callback may change the object's
    // component list during the loop.
    std::vector<Ref<Behaviour>> targets;
    for (auto& comp : o->components())
      if (auto* b = comp->As<Behaviour>()) targets.emplace_back(b);
    for (auto& t : targets)
      if (Behaviour* b = t.get(); b && b->isActiveAndEnabled()) engine.SafeCall(b, what, [b, fn] { (b->*fn)(); });
  };
  if (Input::GetMouseButtonDown(0)) {
    // Cleared first, so a press that hits nothing leaves no earlier object to receive drags and
    // the release.
    mouseTarget_ = nullptr;
    // A press that the interface took does not reach the scene behind it.
    if (EventSystem::IsPointerOverGameObject(-1)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 m = Input::mousePosition();
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay({m.x, m.y}), hit, cam->farClipPlane)) return;
    mouseTarget_ = hit.gameObject();
    send(hit.gameObject(), "OnMouseDown", &Behaviour::OnMouseDown);
  } else if (Input::GetMouseButton(0)) {
    // Goes to the object that was pressed, wherever the pointer is now; nothing is sent if it has
    // been destroyed.
    send(mouseTarget_.get(), "OnMouseDrag", &Behaviour::OnMouseDrag);
  } else if (GameObject* target = mouseTarget_.get()) {
    // Forgotten before the call, so the release is sent once.
    mouseTarget_ = nullptr;
    send(target, "OnMouseUp", &Behaviour::OnMouseUp);
  }
}

}  // namespace bistrova
