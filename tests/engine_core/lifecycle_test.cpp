// Lifecycle order, activation, deferred destruction and safe references, through the
// real frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace bistrova {
namespace {

// Where every Tracer writes its callbacks, or null to record nothing. The fixture below points it
// at its own list for the length of one test.
std::vector<std::string>* g_trace = nullptr;

class Tracer : public Behaviour {
 public:
  explicit Tracer(std::string name = "") : id(std::move(name)) {}
  std::string id;
  int field = 0;
  // Starts at -1 so that an Awake that never ran can be told from one that saw the default 0.
  int fieldSeenInAwake = -1;
  void Awake() override {
    fieldSeenInAwake = field;
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (g_trace) g_trace->push_back(id + "." + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  // Must be cleared here: trace is declared after engine and so is destroyed before it, and a
  // callback sent while the engine shuts down would otherwise write into a dead vector.
  void TearDown() override { g_trace = nullptr; }
  // Hands over the events and leaves the list empty, so each check covers just what happened since
  // the one before.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }
  Engine engine;
  std::vector<std::string> trace;
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenFixedUpdateUpdateLateUpdate) {
  GameObject::Create("a")->AddComponent<Tracer>("a");
  // Created outside a build scope: awake and enabled at once.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.Step(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  engine.Step(0.01f);  // not enough for a fixed step
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

// The frame callbacks reach every class that overrides them, however it does: directly,
// through a base that does, or privately.
struct OnlyLate : Behaviour {
  std::vector<std::string>* log = nullptr;
  void LateUpdate() override { log->push_back("late"); }
};
struct Fixed : Behaviour {
  std::vector<std::string>* log = nullptr;
  void FixedUpdate() override { log->push_back("fixed"); }
};
struct FixedBelow : Fixed {};  // inherits its base's override
class Private : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;

 private:
  void Update() override { log->push_back("private update"); }
};

// The components are attached in the order late, fixed, update, but the log must follow the phases
// of the frame. The step of 0.02 is long enough for one fixed update.
TEST(FrameCallbacks, ReachEveryOverrideAndOnlyThose) {
  Engine engine;
  std::vector<std::string> log;
  GameObject* o = GameObject::Create("o");
  // The callbacks use log without a null check, so it has to be set before the first step.
  o->AddComponent<OnlyLate>()->log = &log;
  o->AddComponent<FixedBelow>()->log = &log;
  o->AddComponent<Private>()->log = &log;
  engine.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "private update", "late"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivatedAndDisabledBehaviourStillAwakes) {
  GameObject* parent = GameObject::Create("parent");
  // The parent is switched off before the child exists, so adding components below it wakes
  // nothing.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent);
  child->AddComponent<Tracer>("c");
  auto* off = child->AddComponent<Tracer>("off");
  off->SetEnabled(false);
  // The steps in this test add up to 0.01 + 0.005 + 0.001 = 0.016, short of the 0.02 that brings a
  // fixed update, so none appears in the expected lists.
  engine.Step(0.01f);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  // Each component is taken through Awake and OnEnable before the next one's turn. The disabled
  // one gets Awake alone.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable", "off.Awake"}));
  engine.Step(0.005f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate"}));

  parent->SetActive(false);
  // "off" was never enabled, so it has nothing to be told.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
  off->SetEnabled(true);  // enabling on an inactive object does nothing yet
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "off.OnEnable"}));
  // "c" has had its Start and does not get another. "off" gets its first one now, and all updates
  // run before any late update.
  engine.Step(0.001f);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"off.Start", "c.Update", "off.Update", "c.LateUpdate", "off.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
  Tracer* t = nullptr;
  {
    // Awake waits until this scope closes, which gives the lines below time to fill in the fields.
    // Outside a scope, AddComponent would have called it before returning.
    Engine::BuildScope scope(engine);
    t = GameObject::Create("a")->AddComponent<Tracer>();
    t->id = "a";
    t->field = 42;
    EXPECT_TRUE(Take().empty());
  }
  EXPECT_EQ(t->fieldSeenInAwake, 42);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndReferencesGoEmpty) {
  GameObject* o = GameObject::Create("doomed");
  GameObject* child = GameObject::Create("child", o);
  auto* t = child->AddComponent<Tracer>("t");
  Ref<Tracer> ref(t);
  Ref<GameObject> objRef(o);
  engine.Step(0.001f);
  Take();

  Destroy(o);
  EXPECT_TRUE(ref);  // still there for the rest of the frame
  // The doomed object still takes part in this whole frame, and is disabled and destroyed after
  // its late update. There is no Start in the list because the earlier step already ran it.
  engine.Step(0.001f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"t.Update", "t.LateUpdate", "t.OnDisable", "t.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(ref.get(), nullptr);
  // A reference to something destroyed throws when it is used, where a raw pointer would reach
  // freed memory.
  EXPECT_THROW(ref->field = 1, MissingReferenceError);
  EXPECT_EQ(GameObject::FindByName("doomed"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyAndComponentRemoval) {
  GameObject* o = GameObject::Create("o");
  auto* t = o->AddComponent<Tracer>();
  t->id = "t";
  Ref<Tracer> ref(t);
  // The delay counts in engine time: after 0.45 the component is still there, after 0.55 it is
  // gone. Its object stays, since only the component was named.
  Destroy(t, 0.5f);
  engine.RunFor(0.45f);
  EXPECT_TRUE(ref);
  engine.RunFor(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Tracer>(), nullptr);
  EXPECT_NE(GameObject::FindByName("o"), nullptr);
}

// A callback that uses a destroyed controller is logged and does not stop the others.
class UsesDeadRef : public Behaviour {
 public:
  Ref<Tracer> target;
  int updates = 0;
  void Update() override {
    // Counted before the reference is used, so a call that throws is counted too.
    ++updates;
    target->field = 7;
  }
};

TEST_F(LifecycleTest, FaultyCallbackIsLoggedAndTheFrameGoesOn) {
  LogCapture log;
  auto* t = GameObject::Create("t")->AddComponent<Tracer>();
  auto* user = GameObject::Create("u")->AddComponent<UsesDeadRef>();
  user->target = t;
  // Removal waits for the end of the first frame, so the first update still finds its target. The
  // second one throws, and reaching a count of 2 shows that the behaviour goes on being called.
  Destroy(t->gameObject());
  engine.Step(1 / 60.f);
  engine.Step(1 / 60.f);
  EXPECT_EQ(user->updates, 2);
  EXPECT_GE(engine.callbackErrors(), 1);
  EXPECT_TRUE(log.ContainsError("UsesDeadRef.Update"));
}

class Singleton : public Behaviour {
 public:
  static inline Ref<Singleton> instence;
  void Awake() override {
    // The first one awake keeps the place. An emptied reference also tests false, so a later
    // instance can take over once the holder has been destroyed.
    if (!instence) instence = this;
  }
};

TEST_F(LifecycleTest, SingleInstanceFieldReadsEmptyOnceItsControllerIsDestroyed) {
  auto* first = GameObject::Create("first")->AddComponent<Singleton>();
  EXPECT_EQ(Singleton::instence.get(), first);
  auto* second = GameObject::Create("second")->AddComponent<Singleton>();
  EXPECT_EQ(Singleton::instence.get(), first);
  Destroy(first->gameObject());
  engine.Step(1 / 60.f);
  EXPECT_FALSE(Singleton::instence);
  auto* third = GameObject::Create("third")->AddComponent<Singleton>();
  EXPECT_EQ(Singleton::instence.get(), third);
  (void)second;
  // The field is static and outlives this test's engine, so it is emptied by hand.
  Singleton::instence.reset();
}

TEST_F(LifecycleTest, TemplatesAreCopiedWithCloneNamesAndMissingOnesAreLogged) {
  LogCapture log;
  // A template is a name and a function that fills a new root. Registering or loading it wakes no
  // Tracer: the trace below holds one Awake and OnEnable pair for each of the two copies.
  engine.resources().RegisterPrefab("dish", Prefab{"dish", [](GameObject& root) {
                                                     GameObject::Create("label", &root);
                                                     root.AddComponent<Tracer>("dish");
                                                   }});
  GameObject* parent = GameObject::Create("plate");
  const Prefab* p = Resources::LoadPrefab("dish");
  ASSERT_NE(p, nullptr);
  GameObject* a = Instantiate(*p, parent);
  GameObject* b = Instantiate(*p, Vec3{1, 2, 3}, Quat::Identity(), parent);
  EXPECT_EQ(a->name, "dish(Clone)");
  EXPECT_EQ(parent->childCount(), 2);
  EXPECT_EQ(b->position(), (Vec3{1, 2, 3}));
  EXPECT_NE(a->Find("label"), nullptr);
  EXPECT_EQ(Take(), (std::vector<std::string>{"dish.Awake", "dish.OnEnable", "dish.Awake", "dish.OnEnable"}));

  // A missing template gives null and an error naming its path, so callers have to check the
  // result.
  EXPECT_EQ(Resources::LoadPrefab("FoodPrefabs/none"), nullptr);
  EXPECT_EQ(Resources::LoadSprite("Foodicon/none"), nullptr);
  EXPECT_TRUE(log.ContainsError("FoodPrefabs/none"));
}

}  // namespace
}  // namespace bistrova
