#pragma once
// The real game started the way a device starts it (loading scene, then "Game"), with a
// saved record chosen by the test, pressed through the engine's input and timed on its
// virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "support/boot_support.h"
#include "hud/canvas_on_click.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/wall_clock.h"
#include "support/save_test_support.h"

namespace bistrova::testing_support {

class HudTest : public BootTest {
 public:
  static constexpr float kFrame = GameSession::kFrame;

  // A player who has served orders before (no tutorial).
  static GameData Returning() {
    GameData d = FirstRunRecord();
    d.orderCount = 1;
    d.levelNum = 1;
    return d;
  }
  // The very first order of a new game.
  static GameData FirstOrder() {
    GameData d = FirstRunRecord();
    d.orderCount = 0;
    d.levelNum = 1;
    return d;
  }

  // Boots on the loading scene with this record saved and runs until the game scene's
  // interface has had its first frame; hudStart is the game time of that frame.
  void Play(const GameData& saved, SessionOptions options) {
    WriteSave(saved);
    Boot(options, [](Engine&) { PlayerPrefs::SetInt("newIn", 1); });
    ASSERT_TRUE(session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 10));
    hudStart = engine().time();
  }
  void Play(const GameData& saved) { Play(saved, Options()); }

  CanvasOnClick& hud() { return *CanvasOnClick::instence; }
  GameData& record() { return *GameManager::gmInstence->gameData; }

  // An object under the interface root, hidden ones included.
  GameObject& Ui(std::string_view path) {
    GameObject* o = hud().gameObject()->Find(path);
    if (!o) ADD_FAILURE() << "no MenuUI/" << path;
    return *o;
  }
  GameObject& Root(std::string_view name) {
    GameObject* o = engine().scenes().activeScene()->FindRoot(name);
    if (!o) ADD_FAILURE() << "no scene root " << name;
    return *o;
  }

  // A finger tap on the centre of an interface element.
  void Press(GameObject& element) {
    EventSystem::UpdateCanvases(engine());
    const Vec3 p = element.position();
    Tap(engine(), {p.x, p.y});
  }
  void Press(std::string_view path) { Press(Ui(path)); }

  // Runs until the given time after the interface's first frame.
  void RunUntilSinceStart(double seconds) {
    const double until = hudStart + seconds;
    while (engine().time() < until) session().Step();
  }
  void Run(float seconds) { session().RunFor(seconds); }

  Vec3 CameraAt() { return Camera::main()->gameObject()->localPosition(); }
  Vec3 Station(int n) { return Root("CamAngle").GetChild(n)->localPosition(); }
  bool CameraAtStation(int n) { return (CameraAt() - Station(n)).Length() < 1e-4f; }

  long Plays(std::string_view clip) {
    auto plays = engine().GetModule<AudioModule>()->recording()->Plays();
    return std::count_if(plays.begin(), plays.end(), [&](const AudioCall& c) { return c.clip == clip; });
  }

  double hudStart = 0;

 private:
  ScopedFakeWallClock clock_{std::chrono::time_point_cast<WallClock::Ticks>(
      std::chrono::sys_days{std::chrono::year{2025} / std::chrono::March / 10} + std::chrono::hours{12})};
};

}  // namespace bistrova::testing_support
