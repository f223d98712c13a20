// Hierarchy lookups and transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"

namespace bistrova {
namespace {

// Each axis is checked on its own, so a failure names the one that is off. The tolerance is
// absolute, because composed rotations and scales leave small float errors.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Hierarchy, PathsIndicesAndActiveInHierarchy) {
  Engine engine;
  GameObject* ui = GameObject::Create("MenuUI");
  GameObject* panel = GameObject::Create("MenuPanel", ui);
  GameObject* request = GameObject::Create("Request", panel);
  GameObject* grid = GameObject::Create("Grid", request);
  for (int i = 0; i < 5; ++i) GameObject::Create("slot" + std::to_string(i), grid);

  // The path starts below the object asked, so "MenuUI" itself is left out here, while the lookup
  // by name further down starts its path at the root. A missing step anywhere gives null.
  EXPECT_EQ(ui->Find("MenuPanel/Request/Grid"), grid);
  EXPECT_EQ(ui->Find("MenuPanel/Nope/Grid"), nullptr);
  EXPECT_EQ(grid->childCount(), 5);
  EXPECT_EQ(grid->GetChild(3)->name, "slot3");
  EXPECT_EQ(grid->GetChild(5), nullptr);
  EXPECT_EQ(grid->GetChild(3)->GetSiblingIndex(), 3);
  // Moving slot3 to the front pushes slot0, slot1 and slot2 back one place.
  grid->GetChild(3)->SetSiblingIndex(0);
  EXPECT_EQ(grid->GetChild(0)->name, "slot3");
  EXPECT_EQ(GameObject::FindByName("Grid"), grid);
  EXPECT_EQ(GameObject::FindByName("MenuUI/MenuPanel/Request"), request);

  // Switching the panel off leaves the grid's own flag alone. Only the answer that takes the
  // ancestors into account changes, and it recovers without touching the grid.
  panel->SetActive(false);
  EXPECT_TRUE(grid->activeSelf());
  EXPECT_FALSE(grid->activeInHierarchy());
  EXPECT_EQ(GameObject::FindByName("Grid"), nullptr);  // only active objects are found
  panel->SetActive(true);
  EXPECT_TRUE(grid->activeInHierarchy());
}

TEST(Hierarchy, WorldPoseComposesAndReparentingKeepsWorldOrLocalPose) {
  Engine engine;
  GameObject* a = GameObject::Create("a");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalEulerAngles({0, 90, 0});
  a->SetLocalScale({2, 2, 2});
  GameObject* b = GameObject::Create("b", a);
  b->SetLocalPosition({0, 0, 1});
  // +z of a points along world +x after a 90 degree turn about y; scaled by 2.
  ExpectNear(b->position(), {12, 0, 0});
  // A direction stays at unit length, so the parent's scale of 2 must not show here.
  ExpectNear(b->forward(), {1, 0, 0});

  GameObject* c = GameObject::Create("c");
  c->SetLocalPosition({0, 5, 0});
  // Keeping the world pose means working out new local values: (12, 0, 0) less c's offset (0, 5,
  // 0) gives (12, -5, 0). The scale of 2 that came from a has to move into b, since c has none to
  // pass on.
  b->SetParent(c, true);
  ExpectNear(b->position(), {12, 0, 0});
  ExpectNear(b->localPosition(), {12, -5, 0});
  ExpectNear(b->lossyScale(), {2, 2, 2});
  // With false the local numbers are carried over as they are, and a's offset, turn and scale
  // apply to them again, so b lands somewhere else in the world.
  b->SetParent(a, false);
  ExpectNear(b->localPosition(), {12, -5, 0});
  EXPECT_EQ(a->childCount(), 1);
  EXPECT_EQ(c->childCount(), 0);

  // Setting a world position under a transformed parent.
  b->SetPosition({0, 0, 0});
  ExpectNear(b->position(), {0, 0, 0});
  // By hand, (1, 2, 3) is scaled to (2, 4, 6), turned to (6, 4, -2) and moved to (16, 4, -2). The
  // inverse has to undo these steps in the opposite order.
  ExpectNear(a->InverseTransformPoint(a->TransformPoint({1, 2, 3})), {1, 2, 3});
}

// Rotations are compared, not angles, because different triples can describe the same turn: -90
// about y may come back as 270.
TEST(Hierarchy, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {300, 200, 100}, {0, -90, 0}};
  for (Vec3 e : cases) {
    Quat q = Quat::Euler(e);
    Quat back = Quat::Euler(q.ToEuler());
    EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Hierarchy, RectAnchorsFollowTheParentSize) {
  Engine engine;
  GameObject* canvas = GameObject::Create("canvas");
  canvas->rect().sizeDelta = {1080, 2340};
  GameObject* top = GameObject::Create("top", canvas);
  top->rect().anchorMin = {0.5f, 1};
  top->rect().anchorMax = {0.5f, 1};
  top->SetLocalPosition({0, -100, 0});
  // The local position counts from the anchor point. The top edge lies half of 2340, or 1170,
  // above the canvas centre, and 100 less gives 1070.
  ExpectNear(top->position(), {0, 1170 - 100, 0});
  GameObject* full = GameObject::Create("full", canvas);
  full->rect().anchorMin = {0, 0};
  full->rect().anchorMax = {1, 1};
  // With stretched anchors sizeDelta is added to the anchored span, so zero means exactly the
  // parent's size.
  full->rect().sizeDelta = {0, 0};
  EXPECT_EQ(full->rectSize(), (Vec2{1080, 2340}));
}

// The world matrix from the local poses alone, parent by parent.
Mat4 Fresh(const GameObject& o) {
  Vec3 shift{};
  // Anchors count only between two rects. Under a plain parent the shift stays zero and the local
  // position is used alone.
  if (const GameObject* parent = o.parent(); o.isRect() && parent && parent->isRect()) {
    const RectLayout& r = *o.rectOrNull();
    const Vec2 ps = parent->rectSize();
    // The point between the anchors is picked by the object's own pivot, then measured from the
    // parent's pivot. With both anchors at 1, a centred parent pivot and a size of 100, the shift
    // is (1 - 0.5) * 100 = 50.
    shift = {(r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x - parent->rectOrNull()->pivot.x) * ps.x,
             (r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y - parent->rectOrNull()->pivot.y) * ps.y, 0};
  }
  const Mat4 local = Mat4::TRS(o.localPosition() + shift, o.localRotation(), o.localScale());
  return o.parent() ? Fresh(*o.parent()) * local : local;
}

// World matrices are kept between questions: after every kind of change the next answer is
// the one worked out afresh from the local poses.
TEST(Hierarchy, KeptWorldMatricesFollowEveryChange) {
  struct Case {
    const char* what;
    void (*change)(GameObject& a, GameObject& b, GameObject& c, GameObject& other);
  };
  const Case cases[] = {
      {"grandparent moved",
       [](GameObject& a, GameObject&, GameObject&, GameObject&) {
         a.SetLocalPosition({1, 2, 3});
       }},
      {"parent turned",
       [](GameObject&, GameObject& b, GameObject&, GameObject&) {
         b.SetLocalEulerAngles({0, 45, 0});
       }},
      {"parent scaled",
       [](GameObject&, GameObject& b, GameObject&, GameObject&) {
         b.SetLocalScale({2, 1, 1});
       }},
      {"self placed in the world",
       [](GameObject&, GameObject&, GameObject& c, GameObject&) {
         c.SetPosition({5, 0, 0});
       }},
      {"self turned in the world",
       [](GameObject&, GameObject&, GameObject& c, GameObject&) {
         c.SetRotation(Quat::Euler({10, 0, 0}));
       }},
      {"reparented, local pose kept",
       [](GameObject&, GameObject&, GameObject& c, GameObject& o) { c.SetParent(&o, false); }},
      {"reparented, world pose kept",
       [](GameObject&, GameObject&, GameObject& c, GameObject& o) { c.SetParent(&o, true); }},
      {"parent's rect resized",
       [](GameObject&, GameObject& b, GameObject&, GameObject&) {
         b.rect().sizeDelta = {300, 50};
       }},
  };
  // Each case builds its own engine and objects, so no change carries over into the next.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", b);
    GameObject* other = GameObject::Create("other");
    other->SetLocalPosition({0, -7, 0});
    other->SetLocalEulerAngles({0, 0, 30});
    a->SetLocalEulerAngles({0, 90, 0});
    b->SetLocalPosition({0, 0, 1});
    // The sizes and corner anchors make c depend on b's rect: resizing b from 100 x 100 to 300 x
    // 50 moves c's anchor point from (50, 50) to (150, 25).
    b->rect().sizeDelta = {100, 100};
    c->rect().anchorMin = {1, 1};
    c->rect().anchorMax = {1, 1};
    c->SetLocalPosition({0.5f, 0, 0});
    (void)c->localToWorldMatrix();  // kept now
    (void)c->worldToLocalMatrix();
    // The change must come after both matrices were asked for. Otherwise nothing would be kept
    // yet, and a stale answer could not show up.
    k.change(*a, *b, *c, *other);
    // Three different non-zero coordinates, so that a scale on one axis or a turn about any axis
    // moves the point.
    const Vec3 p{0.25f, 0.5f, 0.75f};
    ExpectNear(c->TransformPoint(p), Fresh(*c).MultiplyPoint3x4(p));
    ExpectNear(c->InverseTransformPoint(Fresh(*c).MultiplyPoint3x4(p)), p);
  }
}

// Components are found by type as a dynamic_cast would find them: the class itself, a base
// of it, a second base of it, and never an unrelated class, for every instance alike.
struct Named {
  virtual ~Named() = default;
  virtual std::string label() const = 0;
};
class Plain : public Component {};
class Special : public Plain {};
// Named comes first and is no Component, so the Named and Behaviour parts of one object have
// different addresses. A lookup has to adjust the pointer, not merely relabel it.
class Labelled : public Named, public Behaviour {
 public:
  std::string label() const override { return "labelled"; }
  int value = 7;
};

TEST(Hierarchy, ComponentsAreFoundByTheirClassOrAnyBase) {
  Engine engine;
  for (int round = 0; round < 2; ++round) {  // the second round asks what the first learnt
    SCOPED_TRACE(round);
    GameObject* o = GameObject::Create("o");
    Plain* plain = o->AddComponent<Plain>();
    Special* special = o->AddComponent<Special>();
    Labelled* labelled = o->AddComponent<Labelled>();
    EXPECT_EQ(o->GetComponent<Plain>(), plain);  // the first in attach order
    EXPECT_EQ(o->GetComponent<Special>(), special);
    EXPECT_EQ(o->GetComponents<Plain>(), (std::vector<Plain*>{plain, special}));
    // Plain and Special derive straight from Component, so the search passes over both and reaches
    // the third component.
    EXPECT_EQ(o->GetComponent<Behaviour>(), labelled);
    Named* named = o->GetComponent<Named>();
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->label(), "labelled");
    EXPECT_EQ(named, static_cast<Named*>(labelled));
    EXPECT_EQ(o->GetComponent<Labelled>()->value, 7);
    const Component& c = *special;
    EXPECT_TRUE(c.Is<Plain>());
    EXPECT_FALSE(c.Is<Behaviour>());
    // The search through children begins with the object itself, which is where this one sits.
    EXPECT_EQ(o->GetComponentInChildren<Labelled>(), labelled);
    GameObject* child = GameObject::Create("child", o);
    // Looking in parents climbs from the child to o, while the plain lookup that follows stays on
    // the child and finds nothing.
    EXPECT_EQ(child->GetComponentInParent<Special>(), special);
    EXPECT_EQ(child->GetComponent<Plain>(), nullptr);
    Destroy(o);
    engine.Step(1 / 60.f);
  }
}

}  // namespace
}  // namespace bistrova
