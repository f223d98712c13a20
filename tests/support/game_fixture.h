#pragma once
// A game scene cut down to what the players, the settings panel and idle income talk to:
// the director (its record and saving only: no order set here), the interface root with
// the HUD controller, the main screen's settings button and the settings panel, the
// sound and music players, the offline keeper and the idle-income ticker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "upgrades/offline_time.h"
#include "content/content.h"
#include "content/scenes/audio_players.h"
#include "content/scenes/game_parts.h"
#include "content/scenes/idle_income.h"
#include "content/scenes/kit.h"
#include "content/strings/strings.h"
#include "core/base_utils.h"
#include "core/game_data.h"
#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "platform/wall_clock.h"
#include "support/save_test_support.h"

namespace bistrova::testing {

constexpr float kFrame = 1.0f / 60.0f;

// 2025-03-10 12:00 UTC, a plain weekday.
inline WallClock::Instant SomeDay() {
  using namespace std::chrono;
  return time_point_cast<WallClock::Ticks>(sys_days{year{2025} / March / 10} + hours{12});
}

class MiniGame {
 public:
  MiniGame() { content::ResetProcessState(); }
  ~MiniGame() {
    engine_.reset();
    content::ResetProcessState();
  }

  // A new run of the app: a fresh engine whose game scene finds this record in the save
  // file (a returning player, so the first-run setup leaves it alone).
  void Boot(GameData saved) {
    engine_.reset();
    content::ResetProcessState();
    engine_ = std::make_unique<Engine>();
    content::RegisterSoundClips(engine_->resources());
    content::RegisterStrings(*engine_->GetModule<Localization>());
    engine_->scenes().Register("Game", 1, [] { BuildScene(); });
    PlayerPrefs::SetInt("newIn", 1);
    BaseUtils::SaveGameData(saved);
    LoadGame();
  }
  // The scene loads again, as after every settled order, and plays its first frame.
  void LoadGame() {
    engine_->scenes().LoadScene("Game");
    engine_->Step(0);
    engine_->Step(kFrame);
    HudStart();
  }

  Engine& engine() { return *engine_; }
  RecordingAudioBackend& audio() { return *engine_->GetModule<AudioModule>()->recording(); }
  GameData& record() { return *GameManager::gmInstence->gameData; }
  // By path from a root object, hidden objects included.
  static GameObject& Find(const std::string& path) {
    const size_t slash = path.find('/');
    GameObject* o = GameObject::FindByName(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->Find(path.substr(slash + 1));
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // What the save file holds now.
  static GameData Saved() {
    GameData d;
    return BaseUtils::LoadGameData(d);
  }

  void Run(float seconds) { engine_->RunFor(seconds, kFrame); }
  // A finger tap on an interface element, through the engine's input.
  void Tap(const GameObject& element) {
    EventSystem::UpdateCanvases(*engine_);  // a scene built this frame is laid out by the next
    Vec3 p = element.position();
    Input* input = engine_->GetModule<Input>();
    input->QueueTouch(0, TouchPhase::Began, {p.x, p.y});
    input->QueueTouch(0, TouchPhase::Ended, {p.x, p.y});
    engine_->RunFrames(3, kFrame);
  }

 private:
  static void BuildScene() {
    using namespace content::kit;
    GameObject* director = GameObject::Create("GameManager");
    director->AddComponent<GameManager>()->SetEnabled(false);
    // The game's own interface, so the HUD controller finds what it starts with.
    GameObject* menu = content::BuildGameInterface();
    menu->AddComponent<CanvasOnClick>();
    content::BuildSettingsPanel(menu);
    content::BuildAudioPlayers();
    content::BuildIdleIncome();
  }
  // What the HUD's own first frame does for the language switch.
  void HudStart() {
    CanvasOnClick& hud = *CanvasOnClick::instence;
    hud.setLanguageText = Find("MenuUI/SetPanel/GlobalSet/bg/Text").GetComponent<Text>();
    hud.languageSetNum = record().setLanguageNum;
    hud.setLanguageText->text = hud.languageTxet.at(static_cast<size_t>(hud.languageSetNum));
  }

  testing_support::TempDataDir dir_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace bistrova::testing
