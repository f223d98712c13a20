// Scene loading: replacement at the end of the frame, survivors, background loads.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"

namespace bistrova {
namespace {

// Checks when a requested scene replaces the current one and what outlives the change. The fixture
// registers two small scenes whose builders count their runs, so a test can tell a rebuilt scene
// from one that was left alone. Requests only take effect as the engine steps, so each test asks
// for a load, steps, and then looks for the root objects by name.
constexpr float kFrame = 1.0f / 60.0f;

class Counter : public Behaviour {
 public:
  int value = 0;
  void Update() override { ++value; }
};

struct Scenes : ::testing::Test {
  Scenes() : engine(MakeConfig()) {
    engine.scenes().Register("Loading", 0, [this] {
      ++built0;
      GameObject::Create("LoadingRoot");
    });
    engine.scenes().Register("Game", 1, [this] {
      ++built1;
      GameObject::Create("GameRoot");
    });
  }
  static EngineConfig MakeConfig() {
    EngineConfig c;
    // Fixes the length of a background load at one second, so the tests can stop before and after
    // it.
    c.asyncLoadSeconds = 1.0f;
    return c;
  }
  Engine engine;
  int built0 = 0, built1 = 0;
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndSurvivorsKeepTheirState) {
  engine.scenes().LoadScene(0);
  engine.Step(kFrame);
  ASSERT_NE(GameObject::FindByName("LoadingRoot"), nullptr);
  GameObject* keeper = GameObject::Create("OnHook");
  GameObject::Create("child", keeper);
  auto* counter = keeper->AddComponent<Counter>();
  // Covers the whole tree: the child and the counter's value come through the load along with the
  // root.
  DontDestroyOnLoad(keeper);
  GameObject* doomed = GameObject::Create("temp");
  Ref<GameObject> doomedRef(doomed);

  engine.scenes().LoadScene("Game");
  EXPECT_NE(GameObject::FindByName("LoadingRoot"), nullptr);  // not before the frame ends
  engine.Step(kFrame);
  EXPECT_EQ(GameObject::FindByName("LoadingRoot"), nullptr);
  EXPECT_NE(GameObject::FindByName("GameRoot"), nullptr);
  EXPECT_FALSE(doomedRef);
  engine.RunFor(0.5f);
  // Half a second at 60 frames is about 30 updates; asking for more than 20 leaves room for
  // rounding.
  EXPECT_GT(counter->value, 20);
  EXPECT_NE(GameObject::FindByName("OnHook/child"), nullptr);
  // Loading the scene that is already open builds it again, hence the count of 2.
  engine.scenes().LoadScene("Game");
  engine.Step(kFrame);
  EXPECT_EQ(built1, 2);
  EXPECT_NE(GameObject::FindByName("OnHook"), nullptr);
}

TEST_F(Scenes, BackgroundLoadWaitsForReleaseOfActivation) {
  engine.scenes().LoadScene(0);
  engine.Step(kFrame);
  auto op = engine.scenes().LoadSceneAsync(1);
  // While activation is held back, progress stops at 0.9 and the old scene stays, even after three
  // times the load time.
  op->allowSceneActivation = false;
  engine.RunFor(3.0f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(built1, 0);
  EXPECT_NE(GameObject::FindByName("LoadingRoot"), nullptr);
  op->allowSceneActivation = true;
  engine.Step(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(built1, 1);
  EXPECT_EQ(GameObject::FindByName("LoadingRoot"), nullptr);
}

TEST_F(Scenes, ReleasedEarlyTheSceneStillWaitsForItsLoad) {
  auto op = engine.scenes().LoadSceneAsync(1);
  engine.RunFor(0.5f);
  EXPECT_EQ(built1, 0);
  EXPECT_LT(op->progress(), 0.9f);
  // 1.1 s in total, past the one second the load takes.
  engine.RunFor(0.6f);
  EXPECT_EQ(built1, 1);
}

}  // namespace
}  // namespace bistrova
