// The short effects. Levels are set by peak so the set sounds even, rewards fuller; the
// button tick, short as it is, goes as high as the rest to stand out over the music.
#include <cmath>

#include "content/sounds/sound_recipes.h"
#include "content/sounds/synth_kit.h"

namespace bistrova::synth {
namespace {

// A struck metal bar: bright upper partials that die first, a slightly sharp fourth.
void Bell(Track& track, double start, double length, double freq, float level, double decay) {
  Note n{.start = start,
         .length = length,
         .freq = freq,
         .level = level,
         .env = {.attack = 0.002, .decay = decay, .release = 0.05}};
  track.AddNote(n, {{1.0, 1.0f}, {2.0, 0.4f, decay * 0.5}, {3.0, 0.15f, decay * 0.3}, {4.2, 0.08f, decay * 0.2}});
}

// A soft square-ish coin voice with a touch of bell.
void CoinTone(Track& track, double start, double length, double freq, float level) {
  Note n{.start = start,
         .length = length,
         .freq = freq,
         .level = level,
         .env = {.attack = 0.002, .decay = 0.12, .release = 0.04}};
  track.AddNote(n, {{1.0, 1.0f}, {3.0, 0.3f, 0.06}, {5.0, 0.12f, 0.04}, {2.76, 0.1f, 0.05}});
}

// Tiny high glints scattered over [from, to).
void Sparkles(Track& track, double from, double to, int count, uint32_t seed, float level) {
  Noise pick(seed);
  for (int i = 0; i < count; ++i) {
    const double at = from + (to - from) * (i + 0.5f + 0.4f * pick.Next()) / count;
    const double freq = 5200.0 + 1800.0 * pick.Next();
    Note n{.start = at,
           .length = 0.08,
           .freq = freq,
           .level = level * (0.7f + 0.3f * pick.Next()),
           .env = {.attack = 0.001, .decay = 0.018, .release = 0.02}};
    track.AddNote(n, {{1.0, 1.0f}, {1.5, 0.3f}});
  }
}

// A hammer on wood: a low thump, a woody ring and a click of noise.
void Knock(Track& track, double start, uint32_t seed, float level) {
  track.AddNote({.start = start,
                 .length = 0.12,
                 .freq = 160.0,
                 .glideTo = 85.0,
                 .glideTime = 0.06,
                 .level = level,
                 .env = {.attack = 0.001, .decay = 0.035, .release = 0.03}},
                {{1.0, 1.0f}});
  track.AddNote({.start = start,
                 .length = 0.1,
                 .freq = 540.0,
                 .level = 0.5f * level,
                 .env = {.attack = 0.001, .decay = 0.025, .release = 0.03}},
                {{1.0, 1.0f}, {2.27, 0.45f, 0.012}});
  track.AddNoise(start, 0.04, seed, Track::Pass::Band, 1.2, 0.9f * level, [](double) { return 2200.0; },
                 {.attack = 0.0008, .decay = 0.006, .release = 0.01});
}

}  // namespace

std::vector<float> Point() {
  Track t(0.07);
  t.AddNote({.length = 0.07,
             .freq = 1400.0,
             .glideTo = 1000.0,
             .glideTime = 0.05,
             .env = {.attack = 0.0015, .decay = 0.016, .release = 0.012}},
            {{1.0, 1.0f}, {2.0, 0.15f}});
  // A short tick carries little energy for its peak: this high, it is heard over the music.
  t.ScaleToPeak(0.8f);
  return t.Take();
}

std::vector<float> RandomBlip() {
  Track t(0.09);
  // A triangle's odd harmonics make it brighter than the point tick, and it rises.
  t.AddNote({.length = 0.09,
             .freq = 880.0,
             .glideTo = 1320.0,
             .glideTime = 0.04,
             .env = {.attack = 0.002, .decay = 0.045, .release = 0.02}},
            {{1.0, 1.0f}, {3.0, -1.0f / 9}, {5.0, 1.0f / 25}});
  t.ScaleToPeak(0.5f);
  return t.Take();
}

std::vector<float> ButtonPop() {
  Track t(0.14);
  t.AddNote({.length = 0.14,
             .freq = 260.0,
             .glideTo = 1100.0,
             .glideTime = 0.035,
             .env = {.attack = 0.002, .decay = 0.035, .release = 0.03}},
            {{1.0, 1.0f}, {2.0, 0.2f, 0.02}});
  t.AddNoise(0.0, 0.03, 11, Track::Pass::Low, 0.7, 0.35f, [](double) { return 3000.0; },
             {.attack = 0.001, .decay = 0.005, .release = 0.01});
  t.ScaleToPeak(0.75f);
  return t.Take();
}

std::vector<float> Fold() {
  Track t(0.22);
  t.AddNote({.length = 0.22,
             .freq = 190.0,
             .glideTo = 70.0,
             .glideTime = 0.12,
             .env = {.attack = 0.003, .decay = 0.055, .release = 0.04}},
            {{1.0, 1.0f}, {2.0, 0.15f, 0.03}});
  // The small wet "plop" on top of the thud.
  t.AddNote({.start = 0.004,
             .length = 0.05,
             .freq = 320.0,
             .glideTo = 560.0,
             .glideTime = 0.03,
             .level = 0.3f,
             .env = {.attack = 0.002, .decay = 0.015, .release = 0.015}},
            {{1.0, 1.0f}});
  t.AddNoise(0.0, 0.12, 21, Track::Pass::Low, 0.8, 0.5f, [](double) { return 600.0; },
             {.attack = 0.002, .decay = 0.025, .release = 0.03});
  t.ScaleToPeak(0.75f);
  return t.Take();
}

std::vector<float> Cut() {
  Track t(0.42);
  // The swish: a band of noise climbing as the blade goes through.
  t.AddNoise(0.0, 0.34, 31, Track::Pass::Band, 2.2, 1.0f, [](double s) { return Slide(900.0, 7000.0, 0.3, s); },
             {.attack = 0.11, .decay = 0.0, .release = 0.2});
  // ... and the blade meeting the board.
  t.AddNote({.start = 0.3,
             .length = 0.12,
             .freq = 720.0,
             .level = 0.35f,
             .env = {.attack = 0.001, .decay = 0.018, .release = 0.04}},
            {{1.0, 1.0f}, {2.1, 0.3f, 0.008}});
  t.AddNoise(0.3, 0.03, 32, Track::Pass::Band, 1.0, 0.5f, [](double) { return 3000.0; },
             {.attack = 0.0008, .decay = 0.005, .release = 0.01});
  t.ScaleToPeak(0.8f);
  return t.Take();
}

std::vector<float> Destroy() {
  Track t(0.5);
  // A puff of air closing down, with a falling tone under it.
  t.AddNoise(0.0, 0.5, 41, Track::Pass::Low, 0.9, 1.0f, [](double s) { return Slide(4000.0, 250.0, 0.45, s); },
             {.attack = 0.015, .decay = 0.18, .release = 0.08});
  t.AddNote({.length = 0.4,
             .freq = 520.0,
             .glideTo = 130.0,
             .glideTime = 0.35,
             .level = 0.25f,
             .env = {.attack = 0.01, .decay = 0.15, .release = 0.06}},
            {{1.0, 1.0f}, {2.0, 0.2f}});
  t.ScaleToPeak(0.75f);
  return t.Take();
}

std::vector<float> Warn() {
  Track t(0.42);
  // "Uh-uh": two low buzzes, the second lower; a detuned twin makes them rasp.
  const double pitches[2] = {155.0, 138.0};
  for (int i = 0; i < 2; ++i) {
    for (double detune : {1.0, 1.012}) {
      t.AddNote({.start = 0.2 * i,
                 .length = 0.16,
                 .freq = pitches[i] * detune,
                 .level = 0.5f,
                 .env = {.attack = 0.008, .decay = 0.0, .release = 0.03}},
                {{1.0, 1.0f}, {3.0, 1.0f / 3}, {5.0, 1.0f / 5}, {7.0, 1.0f / 7}, {9.0, 1.0f / 9}, {2.0, 0.2f}});
    }
  }
  t.ScaleToPeak(0.42f);  // a sustained buzz sounds much louder than its peak says
  return t.Take();
}

std::vector<float> Denied() {
  Track t(0.2);
  // A soft, dull "bonk-bonk" falling a fourth: a press that cannot act, not a mistake, so
  // short and rounder than the buzz of a wrong ingredient.
  const double pitches[2] = {MidiHz(62), MidiHz(57)};  // D4, A3
  for (int i = 0; i < 2; ++i)
    t.AddNote({.start = 0.085 * i,
               .length = 0.1,
               .freq = pitches[i],
               .glideTo = pitches[i] * 0.94,
               .glideTime = 0.08,
               .level = i == 0 ? 0.8f : 1.0f,
               .env = {.attack = 0.003, .decay = 0.05, .release = 0.03}},
              {{1.0, 1.0f}, {2.0, 0.25f, 0.03}, {3.0, 1.0f / 9}});
  t.ScaleToPeak(0.5f);
  return t.Take();
}

std::vector<float> Correct() {
  Track t(0.55);
  Bell(t, 0.0, 0.45, MidiHz(84), 0.8f, 0.3);   // C6
  Bell(t, 0.09, 0.46, MidiHz(91), 1.0f, 0.3);  // G6
  t.ScaleToPeak(0.8f);
  return t.Take();
}

std::vector<float> Win() {
  Track t(1.4);
  const Envelope brass{.attack = 0.015, .decay = 0.0, .release = 0.05};
  auto horn = [&](double start, double length, double midi, float level) {
    t.AddNote({.start = start, .length = length, .freq = MidiHz(midi), .level = level, .env = brass},
              {{1.0, 1.0f}, {2.0, 0.5f}, {3.0, 0.33f}, {4.0, 0.22f}, {5.0, 0.14f}, {6.0, 0.09f}});
  };
  // Da-da-da-daaa: G4 C5 E5, then a held C major chord.
  const double run[3] = {67, 72, 76};
  for (int i = 0; i < 3; ++i) horn(0.11 * i, 0.14, run[i], 0.8f);
  // The held chord swells down slowly instead of stopping dead.
  for (double midi : {72.0, 76.0, 79.0, 84.0}) {
    t.AddNote(
        {.start = 0.33,
         .length = 1.07,
         .freq = MidiHz(midi),
         .vibrato = 0.004,
         .level = midi == 84.0 ? 0.8f : 0.5f,
         .env = {.attack = 0.02, .decay = 0.7, .release = 0.4}},
        {{1.0, 1.0f}, {2.0, 0.5f, 0.5}, {3.0, 0.33f, 0.4}, {4.0, 0.22f, 0.3}, {5.0, 0.14f, 0.25}, {6.0, 0.09f, 0.2}});
  }
  Bell(t, 0.33, 1.0, MidiHz(96), 0.25f, 0.35);  // a glint on top
  t.ScaleToPeak(0.85f);
  return t.Take();
}

std::vector<float> ShopGet() {
  Track t(0.3);
  CoinTone(t, 0.0, 0.06, MidiHz(83), 0.8f);   // B5
  CoinTone(t, 0.05, 0.25, MidiHz(88), 1.0f);  // E6
  t.ScaleToPeak(0.5f);                        // comes in quick runs
  return t.Take();
}

std::vector<float> CoinGet() {
  Track t(0.75);
  CoinTone(t, 0.0, 0.06, MidiHz(83), 0.7f);
  const double run[4] = {88, 91, 95, 100};  // E6 G6 B6 E7
  for (int i = 0; i < 4; ++i) Bell(t, 0.05 + 0.06 * i, 0.68 - 0.06 * i, MidiHz(run[i]), 0.6f, 0.18);
  Sparkles(t, 0.12, 0.55, 7, 51, 0.25f);
  t.ScaleToPeak(0.8f);
  return t.Take();
}

std::vector<float> CoinAd() {
  Track t(1.0);
  // The bigger reward: a soft "cha" under two climbing runs and a longer shimmer.
  t.AddNoise(0.0, 0.18, 61, Track::Pass::Band, 0.8, 0.5f, [](double) { return 1800.0; },
             {.attack = 0.004, .decay = 0.05, .release = 0.05});
  const double first[4] = {84, 88, 91, 96};    // C6 E6 G6 C7
  const double second[4] = {88, 91, 96, 100};  // E6 G6 C7 E7
  for (int i = 0; i < 4; ++i) Bell(t, 0.03 + 0.05 * i, 0.4, MidiHz(first[i]), 0.5f, 0.15);
  for (int i = 0; i < 4; ++i) Bell(t, 0.3 + 0.05 * i, 0.68 - 0.05 * i, MidiHz(second[i]), 0.6f, 0.22);
  Sparkles(t, 0.25, 0.85, 10, 62, 0.25f);
  t.ScaleToPeak(0.8f);
  return t.Take();
}

std::vector<float> Build() {
  Track t(0.95);
  Knock(t, 0.0, 71, 1.0f);
  Knock(t, 0.15, 72, 0.9f);
  Bell(t, 0.32, 0.63, MidiHz(91), 0.6f, 0.3);   // G6
  Bell(t, 0.32, 0.63, MidiHz(98), 0.3f, 0.25);  // D7
  t.ScaleToPeak(0.8f);
  return t.Take();
}

std::vector<float> BuildAd() {
  Track t(1.3);
  for (int i = 0; i < 3; ++i) Knock(t, 0.12 * i, 81 + i, 1.0f - 0.05f * i);
  const double chord[3] = {84, 88, 91};  // C6 E6 G6, rolled
  for (int i = 0; i < 3; ++i) Bell(t, 0.4 + 0.07 * i, 0.9 - 0.07 * i, MidiHz(chord[i]), 0.5f, 0.35);
  t.ScaleToPeak(0.8f);
  return t.Take();
}

}  // namespace bistrova::synth
