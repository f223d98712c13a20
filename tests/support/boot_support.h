#pragma once
// The game booted the way the player's device boots it, in a private data folder, and
// the ways to tell that it reached the game scene.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/base_utils.h"
#include "core/foods_type.h"
#include "order/game_manager.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "support/game_session_test.h"

namespace bistrova::testing_support {

namespace fs = std::filesystem;

class BootTest : public GameSessionTest {
 public:
  bool InGame() {
    Scene* s = engine().scenes().activeScene();
    return s && s->name() == "Game" && GameManager::gmInstence && GameManager::gmInstence->started();
  }
  // Runs until the game scene's director has had its first frame.
  void RunToGame(float maxSeconds = 10) {
    ASSERT_TRUE(session().RunUntil([this] { return InGame(); }, maxSeconds));
  }

  GameManager& director() { return *GameManager::gmInstence; }
  GameObject* Find(std::string_view path) const { return GameObject::FindByName(path); }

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
};

}  // namespace bistrova::testing_support
