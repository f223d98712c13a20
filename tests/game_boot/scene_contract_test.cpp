// The authored content against what the controllers look up by name, path and child
// order: one table for the "Game" scene, one check of the dish template.
#include <string>

#include "support/boot_support.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova::testing_support {
namespace {

// What an entry's object must carry. Object asks only that the path resolves; each other value
// names one component looked for on that object itself, not on its children.
enum class Has { Object, Text, Image, Button, Slider, Particles, Light, Camera };
// The state an object must be authored in. Any skips the check. Shown and Hidden compare the
// object's own active flag, while Scaled0 asks for a zero local scale and says nothing about that
// flag.
enum class Start { Any, Shown, Hidden, Scaled0 };

// One row of the contract. The rows are filled by position, so a row that gives a child count has
// to spell out has and start too, while a row of two strings asks only that the object exists.
struct Entry {
  const char* root;
  const char* path;  // relative to the root; empty: the root itself
  Has has = Has::Object;
  Start start = Start::Any;
  // A lower bound: extra children pass, and the default 0 always holds.
  int minChildren = 0;
};

// Each row is resolved from its own root, so the order of rows carries no meaning. Both strings
// must be non-null, since they are dereferenced; a row about the root itself uses an empty path.
constexpr Entry kGameScene[] = {
    // The director's set.
    {"allModel", "PlatePos", Has::Object, Start::Any, 4},
    {"allModel", "ChopPart", Has::Object, Start::Hidden},
    {"allModel", "SettlePallet", Has::Object, Start::Hidden, 9},
    {"allModel", "winEffect", Has::Object, Start::Any, 2},
    {"allModel", "winEffect/ConfettiLeft", Has::Particles},
    {"allModel", "winEffect/ConfettiRight", Has::Particles},
    {"CamAngle", "", Has::Object, Start::Any, 11},
    {"CamAngle", "HandOver", Has::Object, Start::Any, 2},
    {"Main Camera", "", Has::Camera, Start::Shown},
    {"MainLight", "", Has::Light, Start::Shown},
    {"Plate", "", Has::Object, Start::Hidden},
    {"Customer", "", Has::Object, Start::Shown},
    {"CustomerPos", "", Has::Object, Start::Any, 4},
    // The interface.
    {"MenuUI", "MenuPanel", Has::Object, Start::Shown},
    {"MenuUI", "MenuPanel/Request", Has::Image, Start::Scaled0},
    {"MenuUI", "MenuPanel/Request/Grid", Has::Object, Start::Any, 5},
    {"MenuUI", "MenuPanel/Build", Has::Button, Start::Scaled0},
    {"MenuUI", "MenuPanel/StartBtn", Has::Button, Start::Shown},
    {"MenuUI", "MenuPanel/Shop", Has::Button, Start::Scaled0},
    {"MenuUI", "MenuPanel/Daily", Has::Object, Start::Shown, 4},
    {"MenuUI", "MenuPanel/Daily/Day/DayText", Has::Text},
    {"MenuUI", "Coin", Has::Object, Start::Shown},
    {"MenuUI", "Coin/coinNum", Has::Text},
    {"MenuUI", "Coin/AdBtn", Has::Button},
    {"MenuUI", "StepPanel", Has::Object, Start::Hidden},
    {"MenuUI", "StepPanel/Progress", Has::Object, Start::Any, 3},
    {"MenuUI", "StepPanel/Next", Has::Button, Start::Scaled0},
    {"MenuUI", "CloudMove", Has::Object},
    {"MenuUI", "CutPanel", Has::Object, Start::Hidden},
    {"MenuUI", "CutPanel/Slider", Has::Slider},
    {"MenuUI", "BuildPanel", Has::Object, Start::Hidden},
    {"MenuUI", "BuildPanel/TimeReward/levelCoin", Has::Text},
    {"MenuUI", "BuildPanel/TimeReward/levelNum", Has::Text},
    {"MenuUI", "Shop/Plane", Has::Object, Start::Hidden},
    {"MenuUI", "Shop/Plane/GameObject/Btn/AdBtn", Has::Button},
    {"MenuUI", "Shop/Plane/GameObject/Btn/AdBtn/coinBling", Has::Object, Start::Hidden, 1},
    {"MenuUI", "AdPanel", Has::Object, Start::Hidden},
    {"MenuUI", "AdPanel/AdBtn", Has::Button},
    {"MenuUI", "AdPanel/coinBling", Has::Object, Start::Hidden, 1},
    {"MenuUI", "SetPanel", Has::Object, Start::Hidden},
    {"MenuUI", "SetPanel/GlobalSet/bg/Text", Has::Text},
    {"MenuUI", "TimeRewardPanel", Has::Object, Start::Hidden},
    {"MenuUI", "TimeRewardPanel/Back", Has::Object, Start::Scaled0},
    {"MenuUI", "TimeRewardPanel/Back/rewardNum", Has::Text},
    {"MenuUI", "TimeRewardPanel/Back/noThanks", Has::Button, Start::Scaled0},
    {"MenuUI", "Settle", Has::Object, Start::Hidden},
    {"MenuUI", "Settle/noThanks", Has::Button},
    {"MenuUI", "Settle/settleImage", Has::Object, Start::Any, 3},
    {"MenuUI", "Settle/RewardBtn", Has::Button},
    {"MenuUI", "Settle/RewardBtn/CoinText", Has::Text},
    {"MenuUI", "SettleDayPanel", Has::Object, Start::Hidden},
    {"MenuUI", "SettleDayPanel/back", Has::Object, Start::Any, 4},
    {"MenuUI", "SettleDayPanel/back/Day/DayText", Has::Text},
    {"MenuUI", "finger", Has::Image, Start::Hidden},
};

// GetComponent gives a pointer, and its conversion to bool is the answer: null means the component
// is absent.
bool HasComponent(GameObject* o, Has has) {
  switch (has) {
    case Has::Object:
      return true;
    case Has::Text:
      return o->GetComponent<Text>();
    case Has::Image:
      return o->GetComponent<Image>();
    case Has::Button:
      return o->GetComponent<Button>();
    case Has::Slider:
      return o->GetComponent<Slider>();
    case Has::Particles:
      return o->GetComponent<ParticleSystem>();
    case Has::Light:
      return o->GetComponent<Light>();
    case Has::Camera:
      return o->GetComponent<Camera>();
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler with
  // switch warnings on can point out a newly added Has value that has no case.
  return false;
}

// The tests on this fixture look into the active scene straight after the boot, with no RunToGame
// in between.
class GameSceneContent : public BootTest {
 public:
  void SetUp() override { Boot(Options(), {}, 1); }
  // Gives null when either the root or the path below it is missing, so the caller checks once.
  // The first character of the path decides: "" yields CamAngle itself, "HandOver" is searched for
  // beneath it.
  GameObject* At(const Entry& e) {
    GameObject* root = engine().scenes().activeScene()->FindRoot(e.root);
    if (!root) return nullptr;
    return *e.path ? root->Find(e.path) : root;
  }
};

TEST_F(GameSceneContent, EveryLookedUpPathIsAuthored) {
  for (const Entry& e : kGameScene) {
    SCOPED_TRACE(std::string(e.root) + "/" + e.path);
    GameObject* o = At(e);
    // Fatal, because the following lines dereference the object. The first path that fails to
    // resolve therefore ends the whole table, whereas the softer checks below let one run report
    // several mismatched rows.
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(HasComponent(o, e.has));
    EXPECT_GE(o->childCount(), e.minChildren);
    switch (e.start) {
      case Start::Any:
        break;
      case Start::Shown:
        EXPECT_TRUE(o->activeSelf());
        break;
      case Start::Hidden:
        // The own flag matters here: coinBling lies under the hidden Shop/Plane, so a check
        // through the hierarchy would pass even if coinBling itself had been left on.
        EXPECT_FALSE(o->activeSelf());
        break;
      case Start::Scaled0:
        EXPECT_EQ(o->localScale(), Vec3::Zero());
        break;
    }
  }
}

// Covers children reached by index, where a reordering in the authored scene breaks the reader
// although every name still resolves.
TEST_F(GameSceneContent, ChildOrdersMatchTheirReaders) {
  GameObject* all = engine().scenes().activeScene()->FindRoot("allModel");
  GameObject* layouts = all->Find("PlatePos");
  // Layout k needs at least k + 2 places: two for layout 0, up to five for layout 3. That four
  // layouts exist is asked by the PlatePos row of kGameScene.
  for (int k = 0; k < 4; ++k) EXPECT_GE(layouts->GetChild(k)->childCount(), k + 2) << "layout " << k;

  GameObject* grid = engine().scenes().activeScene()->FindRoot("MenuUI")->Find("MenuPanel/Request/Grid");
  // The image sits one level down, on the first child of the slot, not on the slot.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(grid->GetChild(i)->GetChild(0)->GetComponent<Image>()) << "slot " << i;

  // The board holds only the bottom slice, and every layer has two halves.
  GameObject* board = all->Find("ChopPart/Board");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->childCount(), 1);
  EXPECT_EQ(board->GetChild(0)->childCount(), 2);
  EXPECT_TRUE(board->GetComponent<Rigidbody>());
  auto* trigger = board->GetComponent<BoxCollider>();
  ASSERT_TRUE(trigger);
  EXPECT_TRUE(trigger->isTrigger);
  // Exact counts, unlike the minimums in the table: here an added child fails as well as a missing
  // one.
  EXPECT_EQ(all->Find("CutModel")->childCount(), 2);
  EXPECT_EQ(all->Find("SandwichAngle")->childCount(), 6);

  GameObject* progress = engine().scenes().activeScene()->FindRoot("MenuUI")->Find("StepPanel/Progress");
  for (int i = 0; i < 3; ++i) EXPECT_GE(progress->GetChild(i)->childCount(), 1) << "marker " << i;
  GameObject* faces = engine().scenes().activeScene()->FindRoot("MenuUI")->Find("Settle/settleImage");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(faces->GetChild(i)->GetChild(0)->GetComponent<Image>()) << "stage " << i;
  // Both day panels are held to one slot layout: an image on the slot itself and another on its
  // child 1. Child 1 of a daily slot is what blinks for the next order.
  for (const char* days : {"MenuPanel/Daily", "SettleDayPanel/back"}) {
    GameObject* slots = engine().scenes().activeScene()->FindRoot("MenuUI")->Find(days);
    for (int i = 0; i < 4; ++i) {
      GameObject* slot = slots->GetChild(i);
      EXPECT_TRUE(slot->GetComponent<Image>()) << days << " slot " << i;
      // Fatal, since the next line takes child 1 and needs two children to be there.
      ASSERT_GE(slot->childCount(), 2) << days << " slot " << i;
      EXPECT_TRUE(slot->GetChild(1)->GetComponent<Image>()) << days << " slot " << i;
    }
  }
  // The start button rises to -516 when the main screen opens.
  EXPECT_NE(engine().scenes().activeScene()->FindRoot("MenuUI")->Find("MenuPanel/StartBtn")->localPosition().y, -516);
}

// Built on BootTest rather than the fixture above, so that the run goes through the loading scene
// and on into the game. The capture starts before Boot to catch lines logged during it; a single
// line above or below Info fails, and its text is printed.
TEST_F(BootTest, BothScenesFindEveryResourceTheyName) {
  LogCapture log;
  Boot(Options());
  RunToGame();
  for (const auto& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(GameSceneContent, TheDishTemplate) {
  const Prefab* prefab = engine().resources().LoadPrefab("dish");
  ASSERT_NE(prefab, nullptr);
  GameObject* dish = Instantiate(*prefab);
  EXPECT_EQ(dish->name, "dish(Clone)");
  // Exact, because children count from 0: with three authored, the next one appended gets index 3,
  // and a fourth authored child would push it to 4.
  ASSERT_EQ(dish->childCount(), 3) << "an ingredient becomes child 3";
  auto* body = dish->GetComponent<Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->isKinematic);
  auto* trigger = dish->GetComponent<CapsuleCollider>();
  ASSERT_TRUE(trigger);
  EXPECT_TRUE(trigger->isTrigger);

  GameObject* label = dish->GetChild(0);
  auto* canvas = label->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->renderMode, CanvasMode::WorldSpace);
  EXPECT_TRUE(label->GetChild(0)->GetComponent<Image>());
  // The names are matched as spelled, and both must exist before their flags are read below. A
  // fresh dish shows neither mark.
  ASSERT_TRUE(label->FindChild("Currect"));
  ASSERT_TRUE(label->FindChild("Wrong"));
  EXPECT_FALSE(label->FindChild("Currect")->activeSelf());
  EXPECT_FALSE(label->FindChild("Wrong")->activeSelf());
  // The removal button sits directly on the label.
  int buttons = 0;
  // Each comparison adds 0 or 1, and only direct children are visited, so a button nested deeper
  // would leave the sum at 0.
  for (int i = 0; i < label->childCount(); ++i) buttons += label->GetChild(i)->GetComponent<Button>() != nullptr;
  EXPECT_EQ(buttons, 1);
  ASSERT_TRUE(dish->FindChild("blow"));
  EXPECT_TRUE(dish->FindChild("blow")->GetComponent<ParticleSystem>());
  // Reached by index, unlike "blow" above, so this particle system has to stay the third child.
  EXPECT_TRUE(dish->GetChild(2)->GetComponent<ParticleSystem>());
  Destroy(dish);
}

}  // namespace
}  // namespace bistrova::testing_support
