#include "content/sounds/sound_synth.h"

#include <map>
#include <mutex>

#include "content/sounds/sound_recipes.h"
#include "content/sounds/synth_kit.h"
#include "platform/log.h"

namespace bistrova {
namespace {

struct Recipe {
  std::string_view name;
  std::vector<float> (*render)();
};

constexpr Recipe kRecipes[] = {
    {"coinAdClip", &synth::CoinAd},   {"coinGetClip", &synth::CoinGet}, {"randomClip", &synth::RandomBlip},
    {"shopGetClip", &synth::ShopGet}, {"winClip", &synth::Win},         {"pointClip", &synth::Point},
    {"buildAdClip", &synth::BuildAd}, {"buildClip", &synth::Build},     {"correctClip", &synth::Correct},
    {"btnCut", &synth::ButtonPop},    {"foldFood", &synth::Fold},       {"cutFood", &synth::Cut},
    {"warnClip", &synth::Warn},       {"destroyClip", &synth::Destroy}, {"bgm", &synth::Music},
};

const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> SoundClipNames() {
  std::vector<std::string> names;
  for (const Recipe& r : kRecipes) names.emplace_back(r.name);
  return names;
}

AudioClipPtr RenderSoundClip(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->sampleRate = synth::kRate;
  clip->channels = 1;
  clip->samples = recipe->render();
  return clip;
}

AudioClipPtr SynthesizeClip(std::string_view name) {
  if (!FindRecipe(name)) {
    Log::Error("unknown sound clip \"" + std::string(name) + "\"");
    return nullptr;
  }
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  AudioClipPtr clip = RenderSoundClip(name);
  cache.emplace(std::string(name), clip);
  return clip;
}

}  // namespace bistrova
