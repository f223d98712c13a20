#pragma once
// A game session in a private data folder, started the way the player's device starts it,
// with hooks to prepare the folder and the resources first.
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

#include "app/runner/game_session.h"
#include "core/base_utils.h"
#include "core/foods_type.h"
#include "core/game_data.h"
#include "core/save_format.h"
#include "order/game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace bistrova::testing_support {

namespace fs = std::filesystem;

// Test names from the cases' own names.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return std::string(param.param.name);
  }
};

class BootTest : public ::testing::Test {
 public:
  BootTest() {
    static std::atomic<int> counter{0};
    root_ =
        fs::temp_directory_path() / ("bistrova-boot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    Log::SetStderr(false);
  }
  ~BootTest() override {
    session_.reset();
    Log::SetStderr(true);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path data() const { return root_ / "data"; }
  fs::path saveFile() const { return data() / "game_SaveData" / "Bistrova.text"; }

  SessionOptions Options() const {
    SessionOptions o;
    o.dataDir = data();
    o.locale = "en_US";
    return o;
  }

  // Starts a session on scene 0 (or straight on "Game" with firstScene 1); prepare runs
  // before the scene is built, with the engine and its data folder in place.
  Engine& Boot(SessionOptions options, const std::function<void(Engine&)>& prepare = {}, int firstScene = 0) {
    options.loadFirstScene = false;
    session_.reset();  // one session at a time: its end resets the process state
    session_ = std::make_unique<GameSession>(options);
    Engine& e = session_->engine();
    if (prepare) prepare(e);
    e.scenes().LoadScene(firstScene);
    e.Step(0.0f);
    return e;
  }

  Engine& engine() { return session_->engine(); }
  GameSession& session() { return *session_; }

  bool InGame() {
    Scene* s = engine().scenes().activeScene();
    return s && s->name() == "Game" && GameManager::gmInstence && GameManager::gmInstence->started();
  }
  // Runs until the game scene's director has had its first frame.
  void RunToGame(float maxSeconds = 10) {
    ASSERT_TRUE(session_->RunUntil([this] { return InGame(); }, maxSeconds));
  }

  GameManager& director() { return *GameManager::gmInstence; }
  GameObject* Find(std::string_view path) const { return GameObject::FindByName(path); }

  void WriteSave(const GameData& record) const {
    fs::create_directories(saveFile().parent_path());
    std::ofstream(saveFile(), std::ios::binary) << save_format::Serialize(record);
  }
  std::optional<GameData> ReadSave() const {
    std::ifstream in(saveFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    GameData d;
    if (!save_format::Read(bytes, d).ok) return std::nullopt;
    return d;
  }

  // A picture per ingredient icon, named by its path, so a test can tell which one shows.
  static void RegisterIconStandIns(Engine& e) {
    for (auto name : kFoodsTypeNames) {
      auto sprite = std::make_shared<Sprite>();
      sprite->name = "Foodicon/" + std::string(name);
      sprite->width = sprite->height = 1;
      sprite->rgba = {255, 255, 255, 255};
      e.resources().RegisterSprite(sprite->name, sprite);
    }
  }

 private:
  fs::path root_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace bistrova::testing_support
