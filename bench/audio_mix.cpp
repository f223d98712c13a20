// What the sound costs: one device buffer of mixing with a busy scene's worth of voices,
// and making every clip at start-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/audio/mixer.h"
#include "content/sounds/sound_synth.h"
#include "platform/log.h"

namespace bistrova {
namespace {

// Eight voices of the game's own 44.1 kHz clips, so every one is resampled; all loop so
// none drops out during the run. One of them is the music, read through its ring of parts.
void BM_Mix8Voices1024Frames(benchmark::State& state) {
  Log::SetStderr(false);
  const std::vector<std::string> names = SoundClipNames();
  Mixer mixer;
  for (uint64_t v = 0; v < 8; ++v) {
    mixer.Play(v, SynthesizeClip(names[(v * 2) % names.size()]), true, 0.5f);
  }
  std::vector<float> out(1024 * Mixer::kChannels);
  int blocks = 0;
  for (auto _ : state) {
    // The music's next parts, which the device's helper thread makes, are not this cost.
    if (blocks++ % 8 == 0) {
      state.PauseTiming();
      mixer.FillStreams();
      state.ResumeTiming();
    }
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Frames a second; the device needs 48 k of them, so the ratio is the headroom.
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Mix8Voices1024Frames);

void BM_SynthesizeAllClips(benchmark::State& state) {
  const std::vector<std::string> names = SoundClipNames();
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(RenderSoundClip(name));
  }
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RenderSoundClip("bgm"));
}
BENCHMARK(BM_SynthesizeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bistrova
