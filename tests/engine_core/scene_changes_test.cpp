// Change notices: a watcher keeps its own list of drawables from what the engine tells it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_changes.h"
#include "platform/tween.h"

namespace bistrova {
namespace {

// Keeps the set of mesh renderers and what it heard of each since the last Take().
struct MeshList : SceneWatcher {
  // The pointers are not owned and serve as keys. Each must be erased on removal, or the set would
  // keep an address that is no longer valid.
  std::set<const Component*> meshes;
  std::map<std::string, ChangeMask> heard;  // by object name
  int added = 0, removed = 0;

  bool Wants(const Component& c) const override { return c.Is<MeshRenderer>(); }
  void Added(Component& c) override {
    // A second notice for the same component would fail here, as would a removal or change for one
    // that was never added.
    EXPECT_TRUE(meshes.insert(&c).second);
    ++added;
  }
  void Removed(Component& c) override {
    EXPECT_EQ(meshes.erase(&c), 1u) << c.gameObject()->name;
    ++removed;
  }
  void Changed(Component& c, ChangeMask what) override {
    EXPECT_TRUE(meshes.count(&c)) << c.gameObject()->name;
    // Masks for one object are merged, so several notices in one delivery read as a single entry.
    heard[c.gameObject()->name] |= what;
  }
  // Additions and removals are counted as they arrive, but changes are held back until Deliver.
  // Clearing first leaves only what this delivery brings.
  std::map<std::string, ChangeMask> Take(Engine& e) {
    heard.clear();
    e.sceneChanges().Deliver();
    return heard;
  }
};

constexpr ChangeMask T = static_cast<ChangeMask>(Change::Transform);
constexpr ChangeMask M = static_cast<ChangeMask>(Change::Material);
constexpr ChangeMask V = static_cast<ChangeMask>(Change::Visibility);
constexpr ChangeMask S = static_cast<ChangeMask>(Change::Mesh);

struct Rig {
  GameObject* root;
  GameObject* arm;
  GameObject* hand;
  GameObject* still;
  MeshRenderer* handMesh;
};

// Builds root > arm > hand, with still standing apart. Root carries no mesh, so its moves show
// only through arm and hand, while still shows whether a change reaches objects it should not.
Rig MakeRig() {
  Rig r{};
  r.root = GameObject::Create("root");
  r.arm = GameObject::Create("arm", r.root);
  r.hand = GameObject::Create("hand", r.arm);
  r.still = GameObject::Create("still");
  r.arm->AddComponent<MeshRenderer>();
  r.handMesh = r.hand->AddComponent<MeshRenderer>();
  r.still->AddComponent<MeshRenderer>();
  r.root->AddComponent<Light>();  // not wanted: never heard of
  return r;
}

TEST(SceneChanges, WatcherHearsPresentAndNewComponentsThenOnlyWhatChanged) {
  Engine engine;
  MakeRig();
  MeshList list;
  engine.sceneChanges().AddWatcher(&list);
  // The components already present are announced inside AddWatcher, before any delivery: arm, hand
  // and still.
  EXPECT_EQ(list.added, 3);
  // Everything is new once; then a quiet frame tells nothing.
  EXPECT_EQ(list.Take(engine),
            (std::map<std::string, ChangeMask>{{"arm", kAllChanges}, {"hand", kAllChanges}, {"still", kAllChanges}}));
  engine.Step(1 / 60.f);
  EXPECT_TRUE(list.Take(engine).empty());

  GameObject* late = GameObject::Create("late");
  // The colour is set after the component was announced as new. It adds no entry of its own, since
  // a new component already reports all changes.
  late->AddComponent<MeshRenderer>()->color = Color{1, 0, 0, 1};
  EXPECT_EQ(list.added, 4);
  EXPECT_EQ(list.Take(engine), (std::map<std::string, ChangeMask>{{"late", kAllChanges}}));
  // The list is a local declared after the engine and is destroyed first, so it must be taken off
  // before the test ends.
  engine.sceneChanges().RemoveWatcher(&list);
}

struct ChangeCase {
  const char* what;
  void (*change)(Rig&);
  // The complete expected result: an object missing from it, or one too many, fails the case.
  std::map<std::string, ChangeMask> heard;
};

TEST(SceneChanges, EachKindOfChangeIsHeardByTheComponentsItTouches) {
  const ChangeCase cases[] = {
      {"a parent moves: its subtree moves",
       [](Rig& r) {
         r.root->SetLocalPosition({1, 2, 3});
       },
       {{"arm", T}, {"hand", T}}},
      {"a leaf turns",
       [](Rig& r) {
         r.hand->SetLocalEulerAngles({0, 30, 0});
       },
       {{"hand", T}}},
      {"a world move",
       [](Rig& r) {
         r.arm->SetPosition({0, 1, 0});
       },
       {{"arm", T}, {"hand", T}}},
      {"a scale, set twice in a frame: heard once",
       [](Rig& r) {
         r.arm->SetLocalScale({2, 2, 2});
         r.arm->SetLocalScale({3, 3, 3});
       },
       {{"arm", T}, {"hand", T}}},
      {"reparented", [](Rig& r) { r.hand->SetParent(r.still, false); }, {{"hand", T}}},
      {"a colour set on the field",
       [](Rig& r) {
         r.handMesh->color = Color{0, 1, 0, 1};
       },
       {{"hand", M}}},
      {"gloss", [](Rig& r) { r.handMesh->glossiness = 0.9f; }, {{"hand", M}}},
      {"a new shape", [](Rig& r) { r.handMesh->shape = MeshShape::Sphere; }, {{"hand", S}}},
      {"a new custom mesh", [](Rig& r) { r.handMesh->mesh = std::make_shared<Mesh>(); }, {{"hand", S}}},
      {"an object switched off", [](Rig& r) { r.arm->SetActive(false); }, {{"arm", V}, {"hand", V}}},
      {"a component disabled", [](Rig& r) { r.handMesh->SetEnabled(false); }, {{"hand", V}}},
      {"an unwatched component changed", [](Rig& r) { r.root->GetComponent<Light>()->intensity = 3; }, {}},
      {"a value set to what it was", [](Rig& r) { r.handMesh->color = r.handMesh->color; }, {}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    Rig r = MakeRig();
    MeshList list;
    engine.sceneChanges().AddWatcher(&list);
    // Uses up the notices that everything is new, which would otherwise hide the one change under
    // test.
    list.Take(engine);
    c.change(r);
    EXPECT_EQ(list.Take(engine), c.heard);
    engine.sceneChanges().RemoveWatcher(&list);
  }
}

TEST(SceneChanges, TweensAndDestructionAreHeardAndNothingDangles) {
  Engine engine;
  Rig r = MakeRig();
  MeshList list;
  engine.sceneChanges().AddWatcher(&list);
  list.Take(engine);

  DOLocalMove(r.arm, {0, 5, 0}, 1.0f);
  // One frame of a one-second tween leaves the arm on its way, so it moves again in the next step.
  // The hand is heard as well because it hangs below the arm.
  engine.Step(1 / 60.f);
  EXPECT_EQ(list.Take(engine), (std::map<std::string, ChangeMask>{{"arm", T}, {"hand", T}}));

  // Moved then destroyed in the same frame: the removal is heard, the move never.
  r.still->SetLocalPosition({9, 9, 9});
  Destroy(r.still);
  // Only the mesh goes and the hand object stays. Together with the mesh lost along with still,
  // that makes two removals and leaves the arm's mesh alone on the list.
  Destroy(r.handMesh);
  engine.Step(1 / 60.f);
  EXPECT_EQ(list.removed, 2);
  // The hand still moves with the arm, but without a mesh it is no longer reported.
  EXPECT_EQ(list.Take(engine), (std::map<std::string, ChangeMask>{{"arm", T}}));  // the tween goes on
  EXPECT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(engine.sceneChanges().watchedCount(), 1u);
  engine.sceneChanges().RemoveWatcher(&list);
  EXPECT_EQ(engine.sceneChanges().watchedCount(), 0u);
}

TEST(SceneChanges, ASceneLoadRemovesTheOldSceneAndAddsTheNew) {
  Engine engine;
  engine.scenes().Register("one", 0, [] { MakeRig(); });
  engine.scenes().Register("two", 1, [] { GameObject::Create("two")->AddComponent<MeshRenderer>(); });
  engine.scenes().LoadScene("one");
  // LoadScene only asks for the scene; the switch happens during the step. That is why a step
  // follows each load before anything is counted.
  engine.Step(1 / 60.f);
  MeshList list;
  engine.sceneChanges().AddWatcher(&list);
  EXPECT_EQ(list.meshes.size(), 3u);
  engine.scenes().LoadScene("two");
  engine.Step(1 / 60.f);
  // All three meshes of the first scene are reported as removed, so a watcher needs no special
  // handling for a scene change.
  EXPECT_EQ(list.removed, 3);
  EXPECT_EQ(list.meshes.size(), 1u);
  EXPECT_EQ(list.Take(engine), (std::map<std::string, ChangeMask>{{"two", kAllChanges}}));
  engine.sceneChanges().RemoveWatcher(&list);
}

TEST(SceneChanges, TwoWatchersHearOnlyWhatEachWants) {
  struct LightList : SceneWatcher {
    int added = 0, changed = 0;
    bool Wants(const Component& c) const override { return c.Is<Light>(); }
    void Added(Component&) override { ++added; }
    void Changed(Component&, ChangeMask) override { ++changed; }
  };
  Engine engine;
  Rig r = MakeRig();
  MeshList meshes;
  LightList lights;
  engine.sceneChanges().AddWatcher(&lights);
  engine.sceneChanges().AddWatcher(&meshes);
  // One delivery serves all watchers, so taking the meshes' changes also brings the lights theirs.
  // This is why lights.changed is already 1 below.
  meshes.Take(engine);
  EXPECT_EQ(lights.added, 1);
  EXPECT_EQ(lights.changed, 1);
  r.root->GetComponent<Light>()->intensity = 2;
  r.hand->SetLocalPosition({1, 0, 0});
  // The light's new intensity goes to the other watcher and must not appear in this map.
  EXPECT_EQ(meshes.Take(engine), (std::map<std::string, ChangeMask>{{"hand", T}}));
  EXPECT_EQ(lights.changed, 2);
  // The first watcher goes; the second still hears its own.
  engine.sceneChanges().RemoveWatcher(&lights);
  r.hand->SetLocalPosition({2, 0, 0});
  // Changed after its watcher has left, so the count has to stay at 2.
  r.root->GetComponent<Light>()->intensity = 3;
  EXPECT_EQ(meshes.Take(engine), (std::map<std::string, ChangeMask>{{"hand", T}}));
  EXPECT_EQ(lights.changed, 2);
  engine.sceneChanges().RemoveWatcher(&meshes);
}

}  // namespace
}  // namespace bistrova
