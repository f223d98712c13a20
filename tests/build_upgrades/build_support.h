#pragma once
// The game scene in a private data folder, started straight on "Game", with the build view
// opened as the interface opens it, and taps on the world-space upgrade buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/runner/game_session.h"
#include "build/build_manager.h"
#include "build/camera_move.h"
#include "core/game_data.h"
#include "core/save_format.h"
#include "hud/canvas_on_click.h"
#include "order/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace bistrova::build_testing {

namespace fs = std::filesystem;

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return std::string(param.param.name);
  }
};

class GameScene : public ::testing::Test {
 public:
  GameScene() {
    static std::atomic<int> counter{0};
    root_ =
        fs::temp_directory_path() / ("bistrova-build-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    Log::SetStderr(false);
  }
  ~GameScene() override {
    session_.reset();
    Log::SetStderr(true);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path data() const { return root_ / "data"; }

  // Starts on "Game"; prepare runs first with the engine and its data folder in place
  // (preferences), built runs once the scene is built and before its first frame.
  void Boot(const std::function<void(Engine&)>& prepare = {}, const std::function<void()>& built = {}) {
    SessionOptions options;
    options.dataDir = data();
    options.locale = "en_US";
    options.loadFirstScene = false;
    session_.reset();
    session_ = std::make_unique<GameSession>(options);
    if (prepare) prepare(engine());
    engine().scenes().LoadScene(1);
    engine().Step(0.0f);
    if (built) built();
    RunToStart();
  }
  void Reload() {
    engine().scenes().LoadScene("Game");
    session_->Step();
    RunToStart();
  }
  void RunToStart() {
    ASSERT_TRUE(session_->RunUntil([] { return BuildManager::instence && BuildManager::instence->started(); }, 5));
  }

  Engine& engine() { return session_->engine(); }
  GameSession& session() { return *session_; }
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
    session_->RunFor(1.2f);
  }
  // What the build panel's close button calls.
  void CloseBuildView() {
    CanvasOnClick::instence->OpenBuild(false);
    session_->RunFor(1.0f);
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
    session_->RunFor(0.6f);
  }

  std::optional<GameData> ReadSave() const {
    std::ifstream in(data() / "game_SaveData" / "Bistrova.text", std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    GameData d;
    if (!save_format::Read(bytes, d).ok) return std::nullopt;
    return d;
  }

 private:
  fs::path root_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace bistrova::build_testing
