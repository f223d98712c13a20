#pragma once
// The game scene in a private data folder, started straight on "Game", with the build view
// opened as the interface opens it, and taps on the world-space upgrade buttons.
#include <functional>
#include <string>
#include <string_view>

#include "upgrades/build_manager.h"
#include "upgrades/camera_move.h"
#include "core/game_data.h"
#include "hud/canvas_on_click.h"
#include "order/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "support/game_session_test.h"

namespace bistrova::build_testing {

using testing_support::CaseName;

class GameScene : public testing_support::GameSessionTest {
 public:
  // Starts on "Game"; prepare runs first with the engine and its data folder in place
  // (preferences), built runs once the scene is built and before its first frame.
  void Boot(const std::function<void(Engine&)>& prepare = {}, const std::function<void()>& built = {}) {
    GameSessionTest::Boot(Options(), prepare, 1);
    if (built) built();
    RunToStart();
  }
  void Reload() {
    engine().scenes().LoadScene("Game");
    session().Step();
    RunToStart();
  }
  void RunToStart() {
    ASSERT_TRUE(session().RunUntil([] { return BuildManager::instence && BuildManager::instence->started(); }, 5));
  }

  BuildManager& manager() { return *BuildManager::instence; }
  GameData& record() { return *GameManager::gmInstence->gameData; }
  Prefs& prefs() { return engine().prefs(); }

  GameObject* Item(std::string_view name) { return manager().upBuild->FindChild(name); }
  GameObject* Look(std::string_view name, int level) { return Item(name)->GetChild(level - 1); }
  GameObject* UpgradeButton(std::string_view name) { return manager().buildUi->FindChild(name); }
  GameObject* Bubble(std::string_view name) { return UpgradeButton(name)->GetChild(0); }
  GameObject* Guest(std::string_view name) { return manager().allBuildHuman->FindChild(name); }
  GameObject* BuildOpen() { return manager().gameObject()->FindChild("BuildOpen"); }
  std::string PanelText(std::string_view name) {
    return manager().buildTimeUi->FindChild(name)->GetComponent<Text>()->text;
  }
  // The level looks of an item that are switched on, as a bit set (bit 0: level 1).
  int ShownLooks(std::string_view name) {
    int bits = 0;
    GameObject* item = Item(name);
    for (int i = 0; i < item->childCount(); ++i)
      if (item->GetChild(i)->activeSelf()) bits |= 1 << i;
    return bits;
  }

  // The interface's build button: the camera swings to the build view and its pan comes on
  // half a second later.
  void OpenBuildView() {
    CanvasOnClick::instence->OpenBuild(true);
    session().RunFor(1.2f);
  }
  // What the build panel's close button calls.
  void CloseBuildView() {
    CanvasOnClick::instence->OpenBuild(false);
    session().RunFor(1.0f);
  }

  // Interface elements sit at their screen pixels.
  static Vec2 ScreenOfInterface(GameObject* o) { return {o->position().x, o->position().y}; }
  static Vec2 ScreenOf(Vec3 world) {
    const Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void TapAt(Vec2 screen) { Tap(engine(), screen); }
  void TapOn(GameObject* o) { TapAt(ScreenOf(o->position())); }
  // Taps the item's button and lets the bubble bounce up.
  void OpenBubble(std::string_view name) {
    TapOn(UpgradeButton(name));
    session().RunFor(0.6f);
  }
};

}  // namespace bistrova::build_testing
