// Text layout of HUD labels: with warm caches (the every-frame case) and with shaping redone
// each time (a label whose text changes every frame).
#include <benchmark/benchmark.h>

#include "app/text/text_engine.h"

namespace {

using bistrova::text::HAlign;
using bistrova::text::TextEngine;
using bistrova::text::TextEngineOptions;
using bistrova::text::TextLayout;
using bistrova::text::TextRequest;
using bistrova::text::VAlign;

// Lays out one label per language again and again through a shared loop, once for each of two
// engines that differ only in their shape cache. The benchmark argument is an index into both of
// these arrays, so they must keep the same order and length.
const char* const kLabels[] = {"金币 12500  第3天", "عملات 12500  اليوم 3", "Coins 12500  Day 3"};
const char* const kLanguages[] = {"zh", "ar", "en"};

TextRequest HudLabel(int language) {
  TextRequest r;
  r.utf8 = kLabels[language];
  r.pixelSize = 28;
  r.boxWidth = 260;
  r.boxHeight = 48;
  r.hAlign = HAlign::Center;
  r.vAlign = VAlign::Middle;
  // Index 1 is the Arabic label, so reordering the arrays means changing this test too.
  r.rtlHint = language == 1;
  r.bestFit = true;
  return r;
}

void Run(benchmark::State& state, TextEngine& engine) {
  const TextRequest request = HudLabel(static_cast<int>(state.range(0)));
  engine.Layout(request);  // fills the atlas
  size_t quads = 0;
  for (auto _ : state) {
    TextLayout layout = engine.Layout(request);
    quads = layout.quads.size();
    benchmark::DoNotOptimize(layout);
  }
  state.SetLabel(std::string(kLanguages[state.range(0)]) + ", " + std::to_string(quads) + " quads");
}

void BM_HudLabelCached(benchmark::State& state) {
  // Static, so the engine and what it has cached outlive one call; the library may call this
  // function several times per argument while it settles the iteration count.
  static TextEngine engine;
  Run(state, engine);
}
BENCHMARK(BM_HudLabelCached)->DenseRange(0, 2);

void BM_HudLabelShapedEveryTime(benchmark::State& state) {
  static TextEngine engine([] {
    TextEngineOptions o;
    // With no entries, shaping results are not kept between layouts.
    o.shapeCacheEntries = 0;
    return o;
  }());
  Run(state, engine);
}
BENCHMARK(BM_HudLabelShapedEveryTime)->DenseRange(0, 2);

}  // namespace
