#pragma once
// A test that plays a game session in a private data folder, with the save file at hand.
// The session is started the way the player's device starts it, with a hook to prepare
// the engine (preferences, resources) before the first scene is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/game_session.h"
#include "core/game_data.h"
#include "core/save_format.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "support/scratch_dir.h"

namespace bistrova::testing_support {

// Test names from the cases' own names.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return std::string(param.param.name);
  }
};

class GameSessionTest : public ::testing::Test {
 public:
  GameSessionTest() { Log::SetStderr(false); }
  ~GameSessionTest() override {
    session_.reset();
    Log::SetStderr(true);
  }

  // Not created here: the game makes what it needs.
  std::filesystem::path data() const { return root_.path() / "data"; }
  std::filesystem::path downloads() const { return root_.path() / "Downloads"; }
  std::filesystem::path saveFile() const { return data() / "game_SaveData" / "Bistrova.text"; }

  SessionOptions Options() const {
    SessionOptions o;
    o.dataDir = data();
    o.locale = "en_US";
    // Progress files the panel writes stay in the test's folder, never the tester's Downloads.
    o.progressFolder = downloads();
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

  // The save put in by another program, as a player replacing theirs would: with the
  // game's digest of the file it replaces taken away, or the game would take it for damage.
  void WriteSave(const GameData& record) const {
    std::filesystem::create_directories(saveFile().parent_path());
    std::ofstream(saveFile(), std::ios::binary) << save_format::Serialize(record);
    std::filesystem::remove(saveFile().string() + ".sum");
  }
  std::optional<GameData> ReadSave() const {
    std::ifstream in(saveFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    GameData d;
    if (!save_format::Read(bytes, d).ok) return std::nullopt;
    return d;
  }

 private:
  ScratchDir root_{"bistrova-game"};
  std::unique_ptr<GameSession> session_;  // declared after root_: it ends before the folder goes
};

}  // namespace bistrova::testing_support
