#include "content/sounds/sound_synth.h"

#include <algorithm>
#include <cmath>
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
  double seconds;  // what render gives, known ahead so that a clip's length needs no synthesis
};

constexpr Recipe kRecipes[] = {
    {"coinAdClip", &synth::CoinAd, 1.0},
    {"coinGetClip", &synth::CoinGet, 0.75},
    {"randomClip", &synth::RandomBlip, 0.09},
    {"shopGetClip", &synth::ShopGet, 0.3},
    {"winClip", &synth::Win, 1.4},
    {"pointClip", &synth::Point, 0.07},
    {"buildAdClip", &synth::BuildAd, 1.3},
    {"buildClip", &synth::Build, 0.95},
    {"correctClip", &synth::Correct, 0.55},
    {"btnCut", &synth::ButtonPop, 0.14},
    {"foldFood", &synth::Fold, 0.22},
    {"cutFood", &synth::Cut, 0.42},
    {"warnClip", &synth::Warn, 0.42},
    {"destroyClip", &synth::Destroy, 0.5},
    {"deniedClip", &synth::Denied, 0.2},
    {"bgm", &synth::Music, 19.2},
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
  // Through 16 bits as the game's own clips, so both hold the very same samples.
  for (int16_t v : ToPcm16(recipe->render())) clip->samples.push_back(FromPcm16(v));
  return clip;
}

AudioClipPtr SynthesizeClip(std::string_view name) {
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) {
    Log::Error("unknown sound clip \"" + std::string(name) + "\"");
    return nullptr;
  }
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  // The samples are made when the clip is first played, not when a player is handed it.
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->sampleRate = synth::kRate;
  clip->channels = 1;
  clip->synthesisedCount = static_cast<std::size_t>(std::lround(recipe->seconds * synth::kRate));
  if (recipe->render == &synth::Music) {
    // Made as it plays, a few parts ahead of each voice, rather than held whole.
    clip->streamed =
        std::make_shared<SampleStream>(synth::MusicLength(), [](std::size_t first, std::size_t count, int16_t* out) {
          const std::vector<float> part = synth::MusicPart(first, count);
          std::transform(part.begin(), part.end(), out, [](float v) { return ToPcm16(v); });
        });
  } else {
    clip->synthesised = LazyBuffer<int16_t>([render = recipe->render] { return ToPcm16(render()); });
  }
  cache.emplace(std::string(name), clip);
  return clip;
}

}  // namespace bistrova
