#include "content/content.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "content/art/art.h"
#include "content/food/food_models.h"
#include "content/customers/customers.h"
#include "content/scenes/audio_players.h"
#include "content/scenes/scenes.h"
#include "content/stage/chop_board.h"
#include "content/strings/strings.h"
#include "content/templates/templates.h"
#include "core/game_data.h"
#include "hud/canvas_on_click.h"
#include "order/game_manager.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "skins/skin_controller.h"

namespace bistrova::content {

namespace {

// Each picture is drawn once per process; later sessions (tests, benchmarks, a restart
// of the engine) reuse it.
void RegisterSharedArt(ResourceStore& store) {
  static std::mutex lock;
  static std::map<std::string, SpritePtr, std::less<>> drawn;
  for (const std::string& path : ArtPaths())
    store.RegisterSprite(path, std::function<SpritePtr()>([path] {
                           std::lock_guard<std::mutex> hold(lock);
                           SpritePtr& sprite = drawn[path];
                           if (!sprite) sprite = GenerateArt(path);
                           return sprite;
                         }));
}

}  // namespace

void RegisterContent(Engine& engine) {
  engine.scenes().Register(kLoadingSceneName, 0, BuildLoadingScene);
  engine.scenes().Register(kGameSceneName, 1, BuildGameScene);
  RegisterSharedArt(engine.resources());
  RegisterTemplates(engine.resources());
  RegisterSandwichLayers(engine.resources());
  RegisterFoodModels(engine.resources());
  RegisterCustomers(engine.resources());
  RegisterSoundClips(engine.resources());
  if (auto* localization = engine.GetModule<Localization>())
    RegisterStrings(*localization);
  else
    Log::Error("content: the engine has no localisation module; texts will show their keys");
}

void ResetProcessState() {
  // Single-instance references clear themselves with their objects; the plain statics and
  // the shared record do not.
  GameManager::gmInstence.reset();
  GameManager::recordLoaded = false;
  GameData::ResetSharedForTesting();
  CanvasOnClick::isNewIn = false;
  CanvasOnClick::isAdmob = false;
  SaveData::finalPick = 0;
}

}  // namespace bistrova::content
