// The background tune: eight bars at 100 beats a minute (19.2 s), C G Am F C G F G7, with a
// plucked melody, electric-piano chords on the backbeat, a bouncing bass, a soft pad and
// light drums. It is rendered into a circular track, so notes ringing past the end carry
// on at the start and the loop has no seam; the mixer fades its very first start in.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "content/sounds/sound_recipes.h"
#include "content/sounds/synth_kit.h"

namespace bistrova::synth {
namespace {

constexpr double kBeat = 0.6;
constexpr int kBars = 8;
constexpr double kBar = 4 * kBeat;

struct Chord {
  int root;      // bass note, MIDI
  int tones[4];  // voicing around middle C; 0 = unused
};

constexpr Chord kChords[kBars] = {
    {48, {60, 64, 67, 0}}, {43, {59, 62, 67, 0}}, {45, {57, 60, 64, 0}}, {41, {57, 60, 65, 0}},
    {48, {60, 64, 67, 0}}, {43, {59, 62, 67, 0}}, {41, {57, 60, 65, 0}}, {43, {59, 62, 65, 67}},
};

struct MelodyNote {
  int bar;
  double beat;
  double beats;
  int midi;
};

constexpr MelodyNote kMelody[] = {
    {0, 0, 1, 76},    {0, 1, .5, 79},   {0, 1.5, .5, 76}, {0, 2, 1, 72},    {0, 3, .5, 74},   {0, 3.5, .5, 76},
    {1, 0, 1, 74},    {1, 1, .5, 71},   {1, 1.5, .5, 74}, {1, 2, 2, 79},    {2, 0, 1, 76},    {2, 1, .5, 81},
    {2, 1.5, .5, 79}, {2, 2, 1, 76},    {2, 3, 1, 72},    {3, 0, 1, 77},    {3, 1, 1, 81},    {3, 2, 1, 79},
    {3, 3, .5, 77},   {3, 3.5, .5, 76}, {4, 0, 1, 76},    {4, 1, .5, 79},   {4, 1.5, .5, 84}, {4, 2, 1, 79},
    {4, 3, 1, 76},    {5, 0, .5, 74},   {5, .5, .5, 76},  {5, 1, .5, 74},   {5, 1.5, .5, 71}, {5, 2, 1.5, 67},
    {5, 3.5, .5, 71}, {6, 0, 1, 81},    {6, 1, .5, 79},   {6, 1.5, .5, 77}, {6, 2, 1, 76},    {6, 3, 1, 72},
    {7, 0, 1, 74},    {7, 1, .5, 77},   {7, 1.5, .5, 76}, {7, 2, 1, 74},    {7, 3, .5, 71},   {7, 3.5, .5, 79},
};

double At(int bar, double beat) { return bar * kBar + beat * kBeat; }

void Melody(Track& t) {
  for (const MelodyNote& m : kMelody) {
    // A pluck: rings a little past its written length, upper partials fade first.
    const double length = m.beats * kBeat + 0.12;
    t.AddNote({.start = At(m.bar, m.beat),
               .length = length,
               .freq = MidiHz(m.midi),
               .level = 0.3f,
               .env = {.attack = 0.004, .decay = 0.45, .release = 0.1}},
              {{1.0, 1.0f}, {2.0, 0.45f, 0.25}, {3.0, 0.2f, 0.12}, {4.0, 0.1f, 0.08}});
  }
}

void Chords(Track& t) {
  for (int bar = 0; bar < kBars; ++bar) {
    for (int tone : kChords[bar].tones) {
      if (tone == 0) continue;
      for (double beat : {1.0, 3.0}) {
        t.AddNote({.start = At(bar, beat),
                   .length = 0.42,
                   .freq = MidiHz(tone),
                   .level = 0.1f,
                   .env = {.attack = 0.005, .decay = 0.25, .release = 0.12}},
                  {{1.0, 1.0f}, {2.0, 0.3f, 0.12}, {3.0, 0.1f, 0.05}});
      }
      // The pad: the same chord, low and slow, crossfading into the next bar's.
      t.AddNote({.start = At(bar, 0),
                 .length = kBar + 0.35,
                 .freq = MidiHz(tone),
                 .level = 0.03f,
                 .env = {.attack = 0.3, .decay = 0.0, .release = 0.35}},
                {{1.0, 1.0f}, {2.0, 0.1f}});
    }
  }
}

void Bass(Track& t) {
  struct Step {
    double beat, beats;
    int offset;
  };
  constexpr Step kPattern[] = {{0, 1, 0}, {1.5, .5, 0}, {2, 1, 7}, {3.5, .5, 12}};
  for (int bar = 0; bar < kBars; ++bar) {
    for (const Step& s : kPattern) {
      // A triangle: its odd harmonics carry the bass on small speakers.
      t.AddNote({.start = At(bar, s.beat),
                 .length = s.beats * kBeat - 0.04,
                 .freq = MidiHz(kChords[bar].root + s.offset),
                 .level = 0.3f,
                 .env = {.attack = 0.006, .decay = 0.35, .release = 0.06}},
                {{1.0, 1.0f}, {3.0, -1.0f / 9}, {5.0, 1.0f / 25}, {2.0, 0.15f}});
    }
  }
}

void Drums(Track& t) {
  uint32_t seed = 1000;
  for (int bar = 0; bar < kBars; ++bar) {
    for (double beat : {0.0, 2.0}) {  // kick
      t.AddNote({.start = At(bar, beat),
                 .length = 0.22,
                 .freq = 110.0,
                 .glideTo = 45.0,
                 .glideTime = 0.1,
                 .level = 0.4f,
                 .env = {.attack = 0.002, .decay = 0.09, .release = 0.05}},
                {{1.0, 1.0f}});
    }
    for (double beat : {1.0, 3.0}) {  // a brushed backbeat
      t.AddNoise(At(bar, beat), 0.16, ++seed, Track::Pass::Band, 1.0, 0.16f, [](double) { return 2000.0; },
                 {.attack = 0.002, .decay = 0.05, .release = 0.05});
    }
    for (double beat : {0.5, 1.5, 2.5, 3.5}) {  // closed hat on the offbeats
      t.AddNoise(At(bar, beat), 0.06, ++seed, Track::Pass::High, 0.8, 0.1f, [](double) { return 7500.0; },
                 {.attack = 0.001, .decay = 0.02, .release = 0.02});
    }
  }
}

void Compose(Track& t) {
  Melody(t);
  Chords(t);
  Bass(t);
  Drums(t);
}

// Well under the effects: a button's click stands 6 dB above the music's loudest bars.
constexpr float kPeak = 0.35f;

}  // namespace

std::vector<float> Music() {
  Track t(kBars * kBar, /*circular=*/true);
  Compose(t);
  t.ScaleToPeak(kPeak);
  return t.Take();
}

std::size_t MusicLength() { return static_cast<std::size_t>(std::lround(kBars * kBar * kRate)); }

std::vector<float> MusicPart(std::size_t first, std::size_t count) {
  // The whole piece's level, found once a part at a time, so no part needs all of it at once.
  static const float scale = [] {
    constexpr std::size_t kStep = 1 << 16;
    float peak = 0.0f;
    for (std::size_t at = 0; at < MusicLength(); at += kStep) {
      Track t(kBars * kBar, true, static_cast<long>(at), static_cast<long>(kStep));
      Compose(t);
      peak = std::max(peak, t.Peak());
    }
    return peak > 0.0f ? kPeak / peak : 1.0f;
  }();
  Track t(kBars * kBar, true, static_cast<long>(first), static_cast<long>(count));
  Compose(t);
  std::vector<float> part = t.Take();
  // As ScaleToPeak does it, so each sample is the whole piece's.
  for (float& s : part) s *= scale;
  return part;
}

}  // namespace bistrova::synth
