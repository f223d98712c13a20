// Trigger contacts and ray casts through the fixed step of the real frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_fixtures.h"
#include "platform/physics.h"

namespace bistrova {
namespace {

using testing::Recorder;

// Moves its object along x at a fixed speed, before each physics step.
class Mover : public Behaviour {
 public:
  // Units per second. The expected steps in the pass table fit 0.1 units a fixed step at this
  // speed.
  float speed = 5.0f;
  void FixedUpdate() override {
    Vec3 p = gameObject()->position();
    gameObject()->SetPosition({p.x + speed * Time::fixedDeltaTime(), p.y, p.z});
  }
};

// Run-length form of one recorder's events: ("Stay:trigger", 14) ...
std::vector<std::pair<std::string, int>> Runs(const std::vector<std::string>& events, const std::string& tag) {
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& e : events) {
    // A starts-with test. The dot is part of the prefix, so tag "T" does not pick up a longer tag
    // that begins with T.
    if (e.rfind(tag + ".", 0) != 0) continue;
    std::string what = e.substr(tag.size() + 1);
    // Only neighbouring equal events are merged, so the order survives: Enter, Stay, Stay, Exit
    // gives three runs, while a second Enter after the Exit would show as a run of its own. Events
    // of other tags are skipped before this point and do not split a run.
    if (!out.empty() && out.back().first == what)
      ++out.back().second;
    else
      out.push_back({what, 1});
  }
  return out;
}

struct PassCase {
  const char* name;
  // Builds the static side ("trigger") and the moving body ("body"); returns the object
  // that carries the body's recorder.
  std::function<GameObject*(std::vector<std::string>*)> build;
  // Counted from 1, matching the loop in the test.
  int enterStep;  // the fixed step of the enter
  // The enter step itself is not counted, so contact lasts stays + 1 steps.
  int stays;
  // The trigger side is told of the collider, so this is the name expected in its events. It
  // differs from "body" when the collider sits on a child.
  const char* bodyCollider = "body";  // the object of the body's collider
};

// The object stays at the origin and has no Rigidbody, so a contact needs the body of the other
// side. Passing false gives the same box as a plain collider.
GameObject* StaticBoxTrigger(std::vector<std::string>* log, bool trigger = true) {
  GameObject* t = GameObject::Create("trigger");
  auto* box = t->AddComponent<BoxCollider>();
  box->isTrigger = trigger;
  t->AddComponent<Recorder>(log, "T");
  return t;
}

// Returns a body without a collider; the caller adds the shape. Being kinematic, it is carried by
// Mover alone, from x = -2 through the origin.
GameObject* MovingBody(const char* name = "body") {
  GameObject* b = GameObject::Create(name);
  b->SetPosition({-2, 0, 0});
  b->AddComponent<Rigidbody>()->isKinematic = true;
  b->AddComponent<Mover>();
  return b;
}

// The expected steps follow from the reach of both shapes. A radius of 0.25 against a half width
// of 0.5 touches while |x| is at most 0.75. At 0.1 a step from -2, step 12 is at -0.8 and step 13
// at -0.7, so the enter is at 13; step 27 is at 0.7 and step 28 at 0.8, so steps 14 to 27 give 14
// stays.
const PassCase kPassCases[] = {
    {"SphereThroughBox",
     [](std::vector<std::string>* log) {
       StaticBoxTrigger(log);
       GameObject* b = MovingBody();
       b->AddComponent<SphereCollider>()->radius = 0.25f;
       b->AddComponent<Recorder>(log, "B");
       return b;
     },
     13, 14},
    {"CapsuleThroughSphere",
     [](std::vector<std::string>* log) {
       // The sphere keeps its default radius. The same expected numbers as for the box mean it
       // reaches 0.5 sideways too.
       GameObject* t = GameObject::Create("trigger");
       auto* s = t->AddComponent<SphereCollider>();
       s->isTrigger = true;
       t->AddComponent<Recorder>(log, "T");
       GameObject* b = MovingBody();
       auto* c = b->AddComponent<CapsuleCollider>();
       c->radius = 0.25f;
       c->height = 3.0f;  // upright: only its radius reaches sideways
       b->AddComponent<Recorder>(log, "B");
       return b;
     },
     13, 14},
    {"TurnedBoxReachesFurther",
     [](std::vector<std::string>* log) {
       StaticBoxTrigger(log);
       GameObject* b = MovingBody();
       // The corner now points along the path, so contact starts at 0.5 + 0.354 = 0.854 from the
       // centre. Step 12, at -0.8, is the first inside and step 28, at 0.8, the last, which leaves
       // 16 stays.
       b->SetEulerAngles({0, 0, 45});
       b->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};  // half diagonal 0.354
       b->AddComponent<Recorder>(log, "B");
       return b;
     },
     12, 16},
    {"ScaledChildColliderOfTheBody",
     [](std::vector<std::string>* log) {
       StaticBoxTrigger(log);
       GameObject* b = MovingBody();
       b->AddComponent<Recorder>(log, "B");  // hears its child's contacts
       GameObject* child = GameObject::Create("piece", b);
       // The parent's scale of 2 on this object turns the radius of 0.125 into 0.25, so the steps
       // equal those of the plain sphere. A collider that ignored scale would enter later.
       child->SetLocalScale({2, 2, 2});
       child->AddComponent<SphereCollider>()->radius = 0.125f;
       return b;
     },
     13, 14, "piece"},
    {"TriggerOnTheBodyPlainColliderStill",
     [](std::vector<std::string>* log) {
       // The roles are swapped but the geometry is the same as in the first case, so both sides
       // must hear the same events at the same steps.
       StaticBoxTrigger(log, /*trigger=*/false);
       GameObject* b = MovingBody();
       auto* s = b->AddComponent<SphereCollider>();
       s->radius = 0.25f;
       s->isTrigger = true;
       b->AddComponent<Recorder>(log, "B");
       return b;
     },
     13, 14},
};

class TriggerPassTest : public ::testing::TestWithParam<PassCase> {};

// Both recorders write to one log, which is then split by tag. Comparing whole run lists also
// rules out repeated enters, gaps in the stays and a missing exit.
TEST_P(TriggerPassTest, KinematicBodyEntersStaysAndExits) {
  Engine engine;
  std::vector<std::string> log;
  GetParam().build(&log);
  const std::string piece = GetParam().bodyCollider;
  int enterStep = -1;
  // Sixty steps of 0.1 carry the body from -2 to 4, well past the last exit at step 29.
  for (int step = 1; step <= 60; ++step) {
    size_t before = log.size();
    // With exactly one fixed step in a frame, the loop counter is also the number of the fixed
    // step.
    engine.Step(Engine::kFixedDeltaTime);  // one fixed step a frame
    // Looks only at events added by this frame, so the first enter found belongs to the current
    // step.
    for (size_t i = before; i < log.size(); ++i)
      if (enterStep < 0 && log[i] == "T.Enter:" + piece) enterStep = step;
  }
  const int stays = GetParam().stays;
  EXPECT_EQ(enterStep, GetParam().enterStep);
  using Runs_t = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(Runs(log, "T"), (Runs_t{{"Enter:" + piece, 1}, {"Stay:" + piece, stays}, {"Exit:" + piece, 1}}));
  // The body side is told on the body's object, whichever of its colliders touched.
  std::string other = "trigger";
  EXPECT_EQ(Runs(log, "B"), (Runs_t{{"Enter:" + other, 1}, {"Stay:" + other, stays}, {"Exit:" + other, 1}}));
  EXPECT_EQ(engine.callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TriggerPassTest, ::testing::ValuesIn(kPassCases), testing::CaseName());

// Two overlapping pairs that must stay silent: a and b share the origin but have no body, while c
// and d have a body but no trigger.
TEST(TriggerTest, NoContactWithoutABodyOrWithoutATrigger) {
  Engine engine;
  std::vector<std::string> log;
  // Two triggers, neither with a body.
  GameObject* a = GameObject::Create("a");
  a->AddComponent<SphereCollider>()->isTrigger = true;
  a->AddComponent<Recorder>(&log, "A");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<SphereCollider>()->isTrigger = true;
  // A body with a plain collider against a plain collider.
  GameObject* c = GameObject::Create("c");
  c->SetPosition({5, 0, 0});
  c->AddComponent<SphereCollider>();
  c->AddComponent<Rigidbody>();
  c->AddComponent<Recorder>(&log, "C");
  GameObject* d = GameObject::Create("d");
  // Half a unit above c, so the box and the sphere overlap and silence cannot come from distance.
  d->SetPosition({5, 0.5f, 0});
  d->AddComponent<BoxCollider>();
  engine.RunFrames(5, Engine::kFixedDeltaTime);
  EXPECT_TRUE(log.empty());
  // The count covers trigger contacts, so the overlapping plain pair must not add to it either.
  EXPECT_EQ(engine.GetModule<PhysicsModule>()->contactCount(), 0);
}

struct RemovalCase {
  const char* name;
  std::function<void(GameObject* trigger, GameObject* body)> remove;
  // An empty function skips the second half of the test.
  std::function<void(GameObject* trigger, GameObject* body)> restore;  // may be empty
};

// The entries end a contact from different sides: the body, either collider, the trigger flag or
// the whole object. The last one has no restore, so it checks only the silence afterwards.
const RemovalCase kRemovals[] = {
    {"BodyDestroyed", [](GameObject*, GameObject* b) { Destroy(b->GetComponent<Rigidbody>()); },
     [](GameObject*, GameObject* b) { b->AddComponent<Rigidbody>()->isKinematic = true; }},
    {"BodyColliderDisabled", [](GameObject*, GameObject* b) { b->GetComponent<SphereCollider>()->SetEnabled(false); },
     [](GameObject*, GameObject* b) { b->GetComponent<SphereCollider>()->SetEnabled(true); }},
    {"TriggerColliderDisabled", [](GameObject* t, GameObject*) { t->GetComponent<BoxCollider>()->SetEnabled(false); },
     [](GameObject* t, GameObject*) { t->GetComponent<BoxCollider>()->SetEnabled(true); }},
    {"TriggerTurnedSolid", [](GameObject* t, GameObject*) { t->GetComponent<BoxCollider>()->isTrigger = false; },
     [](GameObject* t, GameObject*) { t->GetComponent<BoxCollider>()->isTrigger = true; }},
    {"BodyDeactivated", [](GameObject*, GameObject* b) { b->SetActive(false); },
     [](GameObject*, GameObject* b) { b->SetActive(true); }},
    {"ColliderDestroyed", [](GameObject*, GameObject* b) { Destroy(b->GetComponent<SphereCollider>()); }, nullptr},
};

class TriggerRemovalTest : public ::testing::TestWithParam<RemovalCase> {};

// Runs a change from its Update, as game code would (after that frame's physics step).
class RunsOnce : public Behaviour {
 public:
  std::function<void()> fn;
  void Update() override {
    // fn is emptied before the call, so the change runs once even if it throws or the object gets
    // more updates.
    if (fn) std::exchange(fn, nullptr)();
  }
};

// Three phases: build up a contact, remove one of its conditions in the middle of a frame, then
// restore the condition. The removal must drop the contact quietly, and the restore must start a
// new one.
TEST_P(TriggerRemovalTest, ContactEndsWithoutExitOnEitherSide) {
  Engine engine;
  std::vector<std::string> log;
  GameObject* trigger = StaticBoxTrigger(&log);
  GameObject* body = GameObject::Create("body");
  body->AddComponent<Rigidbody>()->isKinematic = true;
  body->AddComponent<SphereCollider>()->radius = 0.25f;
  body->AddComponent<Recorder>(&log, "B");
  // The two objects overlap from the start, so the first frame enters and the next two stay.
  engine.RunFrames(3, Engine::kFixedDeltaTime);
  ASSERT_EQ(Runs(log, "T"), (std::vector<std::pair<std::string, int>>{{"Enter:body", 1}, {"Stay:body", 2}}));
  log.clear();

  auto* runner = GameObject::Create("runner")->AddComponent<RunsOnce>();
  // Captures by reference, which is fine because the function runs in the Step just below, while
  // both pointers are in scope.
  runner->fn = [&] { GetParam().remove(trigger, body); };
  // The physics step of this frame comes before Update, so one more Stay arrives before the
  // removal takes effect.
  engine.Step(Engine::kFixedDeltaTime);
  ASSERT_EQ(Runs(log, "T"), (std::vector<std::pair<std::string, int>>{{"Stay:body", 1}}));  // before the change
  log.clear();
  engine.RunFrames(5, Engine::kFixedDeltaTime);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(engine.GetModule<PhysicsModule>()->contactCount(), 0);

  if (GetParam().restore) {
    GetParam().restore(trigger, body);
    engine.Step(Engine::kFixedDeltaTime);
    // An Enter rather than a Stay shows that the old contact was forgotten, not merely paused.
    EXPECT_EQ(Runs(log, "T"), (std::vector<std::pair<std::string, int>>{{"Enter:body", 1}}));
  }
  EXPECT_EQ(engine.callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Removals, TriggerRemovalTest, ::testing::ValuesIn(kRemovals), testing::CaseName());

// The dish's way of closing itself: inside its stay callback it drops its body and
// switches its collider off. No exit follows and nothing more arrives.
class ClosesOnStay : public Behaviour {
 public:
  int stays = 0, exits = 0;
  // Destroys and disables parts of the contact while it is being reported, so the physics module
  // has to cope with its own contact changing under it.
  void OnTriggerStay(Collider&) override {
    ++stays;
    Destroy(gameObject()->GetComponent<Rigidbody>());
    gameObject()->GetComponent<CapsuleCollider>()->SetEnabled(false);
  }
  void OnTriggerExit(Collider&) override { ++exits; }
};

// Frame 1 enters and frame 2 gives the single Stay, which closes the dish. The remaining eight
// frames would expose a repeated Stay or a late Exit.
TEST(TriggerTest, HandlerThatClosesItsTriggerHearsNothingMore) {
  Engine engine;
  GameObject* dish = GameObject::Create("dish");
  dish->AddComponent<Rigidbody>()->isKinematic = true;
  dish->AddComponent<CapsuleCollider>()->isTrigger = true;
  auto* closer = dish->AddComponent<ClosesOnStay>();
  GameObject* food = GameObject::Create("food");
  food->AddComponent<SphereCollider>();
  engine.RunFrames(10, Engine::kFixedDeltaTime);
  EXPECT_EQ(closer->stays, 1);
  EXPECT_EQ(closer->exits, 0);
  EXPECT_EQ(engine.GetModule<PhysicsModule>()->contactCount(), 0);
}

// A pair of shapes and whether they touch; build runs inside the test, once an engine exists.
struct OverlapCase {
  const char* name;
  std::function<std::pair<Collider*, Collider*>()> build;
  bool overlap;
};

// The helpers add no Rigidbody, as Overlap is asked about two colliders directly and no frame is
// run.
Collider* BoxAt(Vec3 p, Vec3 euler = {}, Vec3 scale = {1, 1, 1}) {
  GameObject* o = GameObject::Create("box");
  o->SetPosition(p);
  o->SetEulerAngles(euler);
  o->SetLocalScale(scale);
  return o->AddComponent<BoxCollider>();
}
Collider* SphereAt(Vec3 p, float r, Vec3 scale = {1, 1, 1}) {
  GameObject* o = GameObject::Create("sphere");
  o->SetPosition(p);
  o->SetLocalScale(scale);
  auto* s = o->AddComponent<SphereCollider>();
  s->radius = r;
  return s;
}
// Direction 0, 1 and 2 lay the capsule along x, y and z. Height is the full length with the round
// ends included: a height of 3 reaches 1.5 from the centre.
Collider* CapsuleAt(Vec3 p, int direction, float height, float r) {
  GameObject* o = GameObject::Create("capsule");
  o->SetPosition(p);
  auto* c = o->AddComponent<CapsuleCollider>();
  c->direction = direction;
  c->height = height;
  c->radius = r;
  return c;
}

// Most entries come in near pairs, one that touches and one that just fails to, so that a wrong
// turn or scale flips a result.
const OverlapCase kOverlaps[] = {
    {"BoxesApart",
     [] {
       // Two half widths make 1.0, short of the distance of 1.2.
       return std::pair{BoxAt({}), BoxAt({1.2f, 0, 0})};
     },
     false},
    {"TurnedBoxReachesNeighbour",
     [] {
       // Turned by 45 degrees, the first box reaches 0.707 along x, and 0.707 + 0.5 = 1.207 just
       // passes 1.2.
       return std::pair{BoxAt({}, {0, 0, 45}), BoxAt({1.2f, 0, 0})};
     },
     true},
    {"TurnedBoxesMissDiagonally",  // bounds overlap, shapes do not
     [] {
       // The centres are 0.95 * 1.414 = 1.34 apart along the diagonal, where each box shows a flat
       // face at 0.5. The sum of 1.0 leaves a gap that a test of the bounds alone would miss.
       return std::pair{BoxAt({}, {0, 0, 45}), BoxAt({0.95f, 0.95f, 0}, {0, 0, 45})};
     },
     false},
    {"ScaledBoxReachesSphere",
     [] {
       // The scale of 3 gives a half width of 1.5, and with the radius of 0.1 that makes 1.6, more
       // than 1.55.
       return std::pair{BoxAt({}, {}, {3, 1, 1}), SphereAt({1.55f, 0, 0}, 0.1f)};
     },
     true},
    {"UnscaledBoxMissesSphere",
     [] {
       return std::pair{BoxAt({}), SphereAt({1.55f, 0, 0}, 0.1f)};
     },
     false},
    {"CapsuleAlongXReachesSphere",
     [] {
       // Lying along x, the capsule ends at 1.5; adding 0.1 passes 1.55. Upright, it reaches just
       // 0.2 sideways, as in the next entry.
       return std::pair{CapsuleAt({}, 0, 3, 0.2f), SphereAt({1.55f, 0, 0}, 0.1f)};
     },
     true},
    {"UprightCapsuleMissesSphere",
     [] {
       return std::pair{CapsuleAt({}, 1, 3, 0.2f), SphereAt({1.55f, 0, 0}, 0.1f)};
     },
     false},
    {"StretchedSphereTakesLargestScale",
     [] {
       // The largest axis scale applies to the radius: 0.5 * 3 + 0.5 = 2.0, so centres 1.9 apart
       // touch and centres 2.1 apart, in the next entry, do not.
       return std::pair{SphereAt({}, 0.5f, {1, 3, 1}), SphereAt({0, 1.9f, 0}, 0.5f)};
     },
     true},
    {"StretchedSphereStillMisses",
     [] {
       return std::pair{SphereAt({}, 0.5f, {1, 3, 1}), SphereAt({0, 2.1f, 0}, 0.5f)};
     },
     false},
    {"CapsuleCrossesTurnedBoxCorner",
     [] {
       // The capsule's x and z lie within the turned box's bounds of 0.707, but it stands 0.849
       // out along the diagonal, where the face is at 0.5 and the capsule's radius adds 0.05.
       return std::pair{BoxAt({}, {0, 45, 0}), CapsuleAt({0.6f, 0, 0.6f}, 1, 4, 0.05f)};
     },
     false},
    {"CapsuleTouchesTurnedBoxEdge",
     [] {
       // The turned box has its edge at x = 0.707, so an axis at 0.7 is already inside it.
       return std::pair{BoxAt({}, {0, 45, 0}), CapsuleAt({0.7f, 0, 0}, 1, 4, 0.05f)};
     },
     true},
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, OrientedScaledShapes) {
  Engine engine;
  auto [a, b] = GetParam().build();
  EXPECT_EQ(Physics::Overlap(*a, *b), GetParam().overlap);
  // Swapping the arguments must not change the answer, whichever shape comes first.
  EXPECT_EQ(Physics::Overlap(*b, *a), GetParam().overlap);
}

INSTANTIATE_TEST_SUITE_P(Pairs, OverlapTest, ::testing::ValuesIn(kOverlaps), testing::CaseName());

struct RayCase {
  const char* name;
  // Creates the colliders in the current engine, so it has to run after the engine is made.
  std::function<void()> build;  // colliders along +z from the origin
  float maxDistance;
  const char* expectHit;  // object name, or "" for none
  // From the ray's origin to the surface, not to the centre of the collider.
  float distance;
  Vec3 normal;
};

// The shape helpers give fixed names, so objects are renamed to tell near from far in the result.
void Named(Collider* c, const char* name) { c->gameObject()->name = name; }

const RayCase kRays[] = {
    {"NearSphereBeforeFarBox",
     [] {
       // The far object is made first, so returning the first collider found would fail. The near
       // sphere's surface is at 5 - 1 = 4.
       Named(BoxAt({0, 0, 10}), "far");
       Named(SphereAt({0, 0, 5}, 1), "near");
     },
     100,
     "near",
     4,
     {0, 0, -1}},
    {"NearBoxBeforeFarSphere",
     [] {
       Named(SphereAt({0, 0, 8}, 1), "far");
       // The scale of 2 gives a half depth of 1, so the face is met at 3 - 1 = 2.
       Named(BoxAt({0, 0, 3}, {}, {2, 2, 2}), "near");
     },
     100,
     "near",
     2,
     {0, 0, -1}},
    {"TriggersCount",
     [] {
       Collider* t = SphereAt({0, 0, 4}, 0.5f);
       t->isTrigger = true;
       Named(t, "trigger");
       Named(BoxAt({0, 0, 9}), "solid");
     },
     100,
     "trigger",
     3.5f,
     {0, 0, -1}},
    {"CapsuleLyingAlongTheRay",
     [] {
       // Along z, half the height of 4 is in front of the centre: 6 - 2 = 4. Side on, in the next
       // entry, the radius alone counts: 6 - 0.5 = 5.5.
       Named(CapsuleAt({0, 0, 6}, 2, 4, 0.5f), "capsule");
     },
     100,
     "capsule",
     4,
     {0, 0, -1}},
    {"CapsuleSideOn",
     [] {
       Named(CapsuleAt({0, 0, 6}, 0, 4, 0.5f), "capsule");
     },
     100,
     "capsule",
     5.5f,
     {0, 0, -1}},
    {"DisabledNearOneIsPassed",
     [] {
       Collider* n = SphereAt({0, 0, 3}, 1);
       n->SetEnabled(false);
       Named(n, "near");
       Named(SphereAt({0, 0, 7}, 1), "far");
     },
     100,
     "far",
     6,
     {0, 0, -1}},
    {"BeyondMaxDistance",
     [] {
       // The surface is at 4, just past the limit of 3.9.
       Named(SphereAt({0, 0, 5}, 1), "near");
     },
     3.9f,
     "",
     0,
     {}},
    {"StartingInsideMisses",
     [] {
       // The sphere spans z = -0.5 to 1.5 and so contains the origin. Its far wall is not reported
       // as a hit either.
       Named(SphereAt({0, 0, 0.5f}, 1), "around");
     },
     100,
     "",
     0,
     {}},
};

class RaycastTest : public ::testing::TestWithParam<RayCase> {};

// The cast is made without running a frame first, so colliders must be visible to it as soon as
// they are created.
TEST_P(RaycastTest, NearestColliderOnTheRay) {
  Engine engine;
  GetParam().build();
  RaycastHit hit;
  bool found = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, GetParam().maxDistance);
  std::string expect = GetParam().expectHit;
  ASSERT_EQ(found, !expect.empty());
  // A miss ends here, as the remaining checks read the hit.
  if (!found) return;
  EXPECT_EQ(hit.gameObject()->name, expect);
  EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
  // The ray starts at the origin with a unit direction along z, so the hit point's z equals the
  // distance.
  testing::ExpectNear(hit.point, {0, 0, GetParam().distance});
  testing::ExpectNear(hit.normal, GetParam().normal);
}

INSTANTIATE_TEST_SUITE_P(Rays, RaycastTest, ::testing::ValuesIn(kRays), testing::CaseName());

}  // namespace
}  // namespace bistrova
