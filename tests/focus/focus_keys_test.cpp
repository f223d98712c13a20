// The focus ring over the real game scenes: keys queued through the input module as the
// front ends queue them, the presses it makes reach the game as a finger's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui/focus_ring.h"
#include "support/game_session_test.h"

namespace bistrova::testing_support {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FocusKeysTest : public GameSessionTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Step(kFrame);
  }
  void Key(bistrova::Key k) {
    Input* in = engine().GetModule<Input>();
    in->QueueKey(k, true);
    in->QueueKey(k, false);
    Frames(3);
  }
  FocusRing& Ring() { return *engine().GetModule<FocusRing>(); }
  std::string FocusedName() {
    const GameObject* o = Ring().focused();
    return o ? o->name : "";
  }
  // Steps forward with Tab until the named element has the focus; false if it never does.
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 40; ++i) {
      if (Ring().shown() && FocusedName() == name) return true;
      Key(Key::Tab);
    }
    return false;
  }
  GameObject* Find(const char* path) { return GameObject::FindByName(path); }
  void MainScreen(const char* locale = "en_US") {
    SessionOptions o = Options();
    o.locale = locale;
    Boot(o);
    for (int i = 0;
         i < 600 && !(Find("MenuUI/MenuPanel/StartBtn") && Find("MenuUI/MenuPanel/StartBtn")->activeInHierarchy()); ++i)
      Frames(1);
    Frames(240);  // the entrance settles
  }
};

TEST_F(FocusKeysTest, RingShowsOnlyOnceAKeyIsUsedAndHidesForAFinger) {
  MainScreen();
  Frames(30);
  EXPECT_FALSE(Ring().shown());
  EXPECT_EQ(GameObject::FindByName("FocusRingView"), nullptr) << "the default look gains nothing";
  Key(Key::Down);
  EXPECT_TRUE(Ring().shown());
  EXPECT_NE(Ring().focused(), nullptr);
  Ref<GameObject> view = GameObject::FindByName("FocusRingView");
  ASSERT_NE(view.get(), nullptr);
  EXPECT_TRUE(view->activeInHierarchy());
  // A finger somewhere harmless (the top corner) takes over.
  Input* in = engine().GetModule<Input>();
  in->QueueTouch(0, TouchPhase::Began, {2, static_cast<float>(engine().screenHeight()) - 2});
  in->QueueTouch(0, TouchPhase::Ended, {2, static_cast<float>(engine().screenHeight()) - 2});
  Frames(3);
  EXPECT_FALSE(Ring().shown());
  ASSERT_NE(view.get(), nullptr);
  EXPECT_FALSE(view->activeInHierarchy());
}

TEST_F(FocusKeysTest, TabVisitsEveryStopOnceAndUpGoesBack) {
  MainScreen();
  Key(Key::Tab);
  const std::vector<PressableElement> stops = Ring().Stops(engine());
  ASSERT_GE(stops.size(), 3u);
  std::vector<std::string> seen;
  for (size_t i = 0; i < stops.size(); ++i) {
    seen.push_back(FocusedName());
    Key(Key::Tab);
  }
  EXPECT_EQ(FocusedName(), seen.front()) << "Tab wraps round";
  for (size_t i = 0; i < stops.size(); ++i) EXPECT_EQ(seen[i], stops[i].object->name);
  Key(Key::Up);
  EXPECT_EQ(FocusedName(), seen.back());
}

// One row of the main screen read in the language's direction.
TEST_F(FocusKeysTest, ReadingOrderIsMirroredUnderArabic) {
  auto firstRow = [&](const char* locale) {
    MainScreen(locale);
    std::vector<PressableElement> stops = Ring().Stops(engine());
    std::vector<float> xs;
    for (const PressableElement& e : stops)
      if (std::abs(e.rect.y - stops.front().rect.y) < 1 && e.rect.height == stops.front().rect.height)
        xs.push_back(e.rect.x);
    return xs;
  };
  const std::vector<float> en = firstRow("en_US");
  ASSERT_GE(en.size(), 2u);
  EXPECT_LT(en[0], en[1]);
  const std::vector<float> ar = firstRow("ar_EG");
  ASSERT_GE(ar.size(), 2u);
  EXPECT_GT(ar[0], ar[1]);
}

TEST_F(FocusKeysTest, EnterPressesTheStartButtonAsAFingerWould) {
  MainScreen();
  ASSERT_TRUE(TabTo("StartBtn"));
  Ref<GameObject> steps = Find("MenuUI")->Find("StepPanel");  // inactive: not found by name
  ASSERT_NE(steps.get(), nullptr);
  EXPECT_FALSE(steps->activeInHierarchy());
  Key(Key::Enter);
  Frames(60);
  EXPECT_TRUE(steps->activeInHierarchy());
}

}  // namespace
}  // namespace bistrova::testing_support
