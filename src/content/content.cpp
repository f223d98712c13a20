#include "content/content.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "content/art/art.h"
#include "content/art/painter.h"
#include "content/food/food_models.h"
#include "content/customers/customers.h"
#include "content/scenes/audio_players.h"
#include "content/scenes/scenes.h"
#include "content/sounds/sound_synth.h"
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

// Each picture is made once per process, and painted only when first shown; later sessions
// (tests, benchmarks, a restart of the engine) reuse it.
SpritePtr SharedArt(const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, SpritePtr, std::less<>> made;
  std::lock_guard<std::mutex> hold(lock);
  SpritePtr& sprite = made[path];
  if (!sprite) sprite = LazyArt(path);
  return sprite;
}

// What the loading screen and the game scene's first screen show, besides ingredient icons.
constexpr std::array<std::string_view, 19> kFirstScreensArt{
    "UI/glow",         "UI/circle", "UI/logo_bg", "UI/sandwich",     "UI/bar_bg", "UI/bar_fill",   "UI/coin",
    "UI/request_card", "UI/hammer", "UI/shop",    "UI/button_green", "UI/panel",  "UI/panel_dark", "UI/day_slot",
    "UI/mark_done",    "UI/gear",   "UI/video",   "UI/cloud",        "UI/ring"};

void RegisterSharedArt(ResourceStore& store) {
  for (const std::string& path : ArtPaths())
    store.RegisterSprite(path, std::function<SpritePtr()>([path] { return SharedArt(path); }));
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

std::vector<std::function<void()>> PreparationJobs() {
  std::vector<std::function<void()>> jobs;
  // The music first: it is the longest to make and the game scene starts it.
  std::vector<std::string> sounds = SoundClipNames();
  std::stable_partition(sounds.begin(), sounds.end(), [](const std::string& n) { return n == "bgm"; });
  for (const std::string& name : sounds)
    jobs.push_back([name] {
      if (AudioClipPtr clip = SynthesizeClip(name)) clip->Synthesise();
    });
  // Only the pictures of the loading and main screens: a picture painted and never shown
  // keeps its pixels, and the rest are painted on the worker when first drawn. Every
  // ingredient icon, as the request card shows whichever the order drew.
  for (const std::string& path : ArtPaths()) {
    const bool firstScreens = path.starts_with("Foodicon/") && !path.starts_with("Foodicon/plateFood/");
    if (!firstScreens && std::find(kFirstScreensArt.begin(), kFirstScreensArt.end(), path) == kFirstScreensArt.end())
      continue;
    jobs.push_back([path] {
      // A picture already shown was painted, uploaded and let go: not again.
      const SpritePtr sprite = SharedArt(path);
      if (sprite && !sprite->painted.EverMade()) sprite->Pixels();
    });
  }
  return jobs;
}

void ReleasePreparationScratch() { art::ReleaseBufferPool(); }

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
