// A press that cannot act still answers: what was pressed shakes, the "denied" sound plays
// and the reason shows and stays; nothing is bought or unlocked. Upgrade taps click, and a
// note over a button at the window's edge stays inside the window.
#include <algorithm>
#include <string>

#include "app/runner/autoplay.h"
#include "platform/camera.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "support/hud_fixture.h"

namespace bistrova::testing_support {
namespace {

class Denied : public HudTest {
 public:
  void OpenMainScreen(int coins, SessionOptions options) {
    GameData saved = Returning();
    saved.coinNum = coins;
    Play(saved, options);
    RunUntilSinceStart(2.6);
  }
  GameObject& BuildUi(std::string_view name) {
    GameObject* o = Root("BuildManager").Find("BuildOpen/BuildUi/" + std::string(name));
    if (!o) ADD_FAILURE() << "no upgrade button " << name;
    return *o;
  }
  void TapAt(const GameObject& o) { Tap(engine(), ScreenPointOf(&o)); }

  // Taps it and follows the next frames: whether it moved off its place and came back.
  struct Answer {
    long deniedPlays;
    bool shook, settled;
  };
  Answer Deny(GameObject& pressed, const std::function<void()>& tap) {
    const long before = Plays("deniedClip");
    const Vec3 rest = pressed.localPosition();
    tap();
    bool shook = false;
    for (int i = 0; i < 30; ++i) {
      session().Step();
      shook = shook || (pressed.localPosition() - rest).Length() > 1;
    }
    return {Plays("deniedClip") - before, shook, (pressed.localPosition() - rest).Length() < 1e-3f};
  }
};

struct DeniedCase {
  const char* name;
  const char* press;   // under MenuUI
  const char* reason;  // under MenuUI, shown from the press on
  const char* says;
};

class DeniedInTheShop : public Denied, public ::testing::WithParamInterface<DeniedCase> {};

TEST_P(DeniedInTheShop, ShakesSoundsAndSaysWhyForGood) {
  const DeniedCase& c = GetParam();
  OpenMainScreen(100, Options());
  Press("MenuPanel/Shop");
  Run(1.5f);
  const GameData before = record();
  GameObject& lock = Ui("Shop/Plane/GameObject/SkinScrollView/Content/Random/Skin4/Lock");
  ASSERT_TRUE(lock.activeInHierarchy());

  const Answer a = Deny(Ui(c.press), [&] { Press(c.press); });
  EXPECT_EQ(a.deniedPlays, 1);
  EXPECT_TRUE(a.shook);
  EXPECT_TRUE(a.settled) << "back in its place";
  Run(3);
  GameObject& reason = Ui(c.reason);
  EXPECT_TRUE(reason.activeInHierarchy()) << "the reason stays on screen";
  EXPECT_EQ(reason.GetComponentInChildren<Text>()->text, c.says);
  EXPECT_EQ(record().coinNum, before.coinNum);
  EXPECT_TRUE(lock.activeInHierarchy()) << "nothing was unlocked";
  EXPECT_EQ(engine().callbackErrors(), 0);
}

const DeniedCase kShopCases[] = {
    {"RandomUnlockWithTooFewCoins", "Shop/Plane/GameObject/Btn/UnLockBtn",
     "Shop/Plane/GameObject/Btn/UnLockBtn/NotEnough", "Not enough coins"},
    {"LockedSkin", "Shop/Plane/GameObject/SkinScrollView/Content/Random/Skin4/Lock", "Shop/Plane/GameObject/LockedNote",
     "Win it with Random unlock"},
};
INSTANTIATE_TEST_SUITE_P(Presses, DeniedInTheShop, ::testing::ValuesIn(kShopCases), CaseName());

// The screen rectangle of an interface element on a world- or screen-space canvas.
PixelRect OnScreen(const GameObject& o) {
  const Canvas* canvas = nullptr;
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* c = p->GetComponent<Canvas>()) canvas = c;
  const Vec2 size = o.rectSize(), pivot = o.rectOrNull()->pivot;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 4; ++i) {
    Vec3 p = o.TransformPoint(
        {(static_cast<float>(i & 1) - pivot.x) * size.x, (static_cast<float>(i >> 1) - pivot.y) * size.y, 0});
    if (canvas && canvas->renderMode == CanvasMode::WorldSpace) p = Camera::main()->WorldToScreenPoint(p);
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// At the window's right edge, the tree's price bubble opens with a click; too dear, it
// shakes with the denied sound, and its note stays wholly inside the window.
TEST_F(Denied, AnUpgradeTapClicksAndATooDearOneIsDeniedWithItsNoteInTheWindow) {
  SessionOptions options = Options();
  options.screenWidth = 540;
  options.screenHeight = 960;
  OpenMainScreen(10, options);
  Press("MenuPanel/Build");
  Run(2.5f);
  GameObject& tree = BuildUi("tree6");
  const long clicks = Plays("pointClip");
  TapAt(tree);
  Run(0.6f);
  EXPECT_EQ(Plays("pointClip"), clicks + 1) << "the upgrade tap clicks";
  GameObject& bubble = *tree.GetChild(0);
  const int level = engine().prefs().GetInt("tree6", 0);

  const Answer a = Deny(bubble, [&] { TapAt(bubble); });
  EXPECT_EQ(a.deniedPlays, 1);
  EXPECT_TRUE(a.shook);
  EXPECT_EQ(engine().prefs().GetInt("tree6", 0), level);
  Run(2);
  GameObject& note = *bubble.FindChild("NotEnough");
  ASSERT_TRUE(note.activeInHierarchy());
  const PixelRect r = OnScreen(note);
  EXPECT_GE(r.x, -0.5f);
  EXPECT_LE(r.right(), 540.5f);
  EXPECT_GE(r.y, SafeArea::Of(engine()).y - 0.5f);
  EXPECT_LE(r.top(), 960.5f);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
