/*
 * Mixes sine partials and filtered noise into a float sample buffer. AddNote works out its own
 * samples, while AddNoise hands a generator to Add; both ask Needed how far to run and write
 * through a Cursor, which places, wraps or drops each value. Sounds are summed, so ScaleToPeak
 * belongs after the last of them: anything added later would miss the scaling. Oscillators, noise
 * and filters carry state from sample to sample, so a sound is computed from its own first sample
 * even when only a later stretch is kept.
 */
#include "content/sounds/synth_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bistrova::synth {
namespace {

// Must stay a power of two, because Sine01 wraps its index with a bit mask.
constexpr int kTableSize = 4096;

// The extra last entry lets Sine01 read i + 1 at i = 4095 without wrapping.
const std::array<float, kTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kTableSize));
    return t;
  }();
  return table;
}

// The slope is zero at both ends, so fades start and stop without a corner: 0.25 gives 0.15625,
// 0.5 gives 0.5.
double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// sin(2 pi phase) for phase >= 0, from a table: gliding notes need one every sample.
float Sine01(double phase) {
  const auto& table = SineTable();
  const double x = phase * kTableSize;
  const int whole = static_cast<int>(x);
  const int i = whole & (kTableSize - 1);
  const float f = static_cast<float>(x - whole);
  return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace

// Xorshift never leaves a zero state, hence the constructor's replacement for seed 0. The top 24
// bits fit a float exactly, so the result runs from -1 to just under 1.
float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

Filter::Out Filter::Step(float in, double cutoffHz, double q) {
  // tan() is costly, so the coefficients are reworked only on a change. The integrator states are
  // left alone, which lets a sweep continue without a jump. The clamp stops at 19845 Hz, short of
  // Nyquist, where tan() blows up; q must not be zero.
  if (cutoffHz != cutoff_ || q != q_) {
    cutoff_ = cutoffHz;
    q_ = q;
    const double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, 0.45 * kRate) / kRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
  const double v3 = in - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

float Envelope::Shape(double t, double length) const {
  if (t < 0.0 || t >= length) return 0.0f;
  double v = 1.0;
  if (t < attack) v = SmoothStep(t / attack);
  // Multiplied rather than assigned, so a note too short for both fades still gets both. A zero
  // attack or release skips its branch and never divides by zero.
  if (length - t < release) v *= SmoothStep((length - t) / release);
  return static_cast<float>(v);
}

float Envelope::At(double t, double length) const {
  const float v = Shape(t, length);
  return decay > 0.0 && v > 0.0f ? v * static_cast<float>(std::exp(-t / decay)) : v;
}

double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Interpolates by ratio, so a and b must be nonzero and of the same sign: halfway from 900 to 7000
// Hz is about 2510 Hz.
double Slide(double a, double b, double time, double t) {
  if (time <= 0.0 || t >= time) return b;
  return a * std::pow(b / a, t / time);
}

Track::Track(double seconds, bool circular) : Track(seconds, circular, 0, std::lround(seconds * kRate)) {}

// The initializers rely on the declaration order of the members: first_ is clamped with size_, and
// the sample count with both.
Track::Track(double seconds, bool circular, long first, long count)
    : size_(std::lround(seconds * kRate)),
      first_(std::clamp(first, 0L, size_)),
      samples_(static_cast<std::size_t>(std::clamp(count, 0L, size_ - first_)), 0.0f),
      circular_(circular) {}

Track::Cursor::Cursor(Track& track, long index)
    : data_(track.samples_.data()),
      size_(track.size_),
      first_(track.first_),
      end_(track.first_ + static_cast<long>(track.samples_.size())),
      index_(index),
      wrap_(track.circular_) {
  if (wrap_ && size_ > 0) {
    index_ %= size_;
    if (index_ < 0) index_ += size_;
  }
}

// With 100 samples in the loop and [10, 20) kept, a sound at 95 of 30 samples needs 25: its last
// useful one, 119, lands on 19. Three laps cover sounds up to two laps long.
long Track::Needed(long first, long count) const {
  const long end = first_ + static_cast<long>(samples_.size());
  if (count <= 0 || end == first_) return 0;
  if (circular_ && size_ > 0) {
    first %= size_;
    if (first < 0) first += size_;
  }
  // The part, and on a circular track its copies one and two laps on (where a sound that
  // runs past the end lands).
  long needed = 0;
  for (int lap = 0; lap < (circular_ ? 3 : 1); ++lap) {
    const long lo = first_ + lap * size_, hi = end + lap * size_;
    if (first < hi && first + count > lo) needed = std::max(needed, std::min(first + count, hi) - first);
  }
  return needed;
}

void Track::Add(double start, double length, const std::function<float(double)>& fn) {
  const long first = std::lround(start * kRate);
  const long count = Needed(first, std::lround(length * kRate));
  // fn is called in order from t = 0, even for samples the Cursor drops, since it may hold state
  // as AddNoise's does.
  Cursor out(*this, first);
  for (long i = 0; i < count; ++i) out.Add(fn(static_cast<double>(i) / kRate));
}

void Track::AddNote(const Note& note, std::initializer_list<Partial> partials) {
  constexpr int kMaxPartials = 8;
  // Decays run as per-sample multipliers: exp() per sample would dominate the music's cost.
  const double envFall = note.env.decay > 0.0 ? std::exp(-1.0 / (note.env.decay * kRate)) : 1.0;
  std::array<double, kMaxPartials> ratio{}, gain{}, fall{};
  int used = 0;
  for (const Partial& p : partials) {
    if (used == kMaxPartials) break;
    ratio[used] = p.ratio;
    gain[used] = p.level * note.level;
    // Multiplying the falls adds the decay rates: 0.3 s on the note and 0.15 s on the partial make
    // 0.1 s together.
    fall[used] = (p.decay > 0.0 ? std::exp(-1.0 / (p.decay * kRate)) : 1.0) * envFall;
    ++used;
  }
  const long first = std::lround(note.start * kRate);
  const long count = std::lround(note.length * kRate);
  const long needed = Needed(first, count);
  if (needed == 0) return;
  Cursor out(*this, first);
  // The envelope's shape is 1 between its attack and release; only work it out at the edges.
  const long attackEnd = std::lround(note.env.attack * kRate);
  const long releaseStart = count - std::lround(note.env.release * kRate);
  auto shape = [&](long i) { return note.env.Shape(static_cast<double>(i) / kRate, note.length); };

  if (note.glideTo <= 0.0 && note.vibrato <= 0.0) {
    // Steady pitch: each partial is a decaying phasor turned by a fixed complex step, which
    // is exact and far cheaper than a sine per sample.
    std::array<double, kMaxPartials> re{}, im{}, c{}, sn{};
    for (int k = 0; k < used; ++k) {
      const double w = 2.0 * kPi * note.freq * ratio[k] / kRate;
      // Its entries stay zero, so the partial adds nothing below.
      if (w >= kPi) continue;  // above Nyquist: leave it out
      re[k] = gain[k];
      c[k] = fall[k] * std::cos(w);
      sn[k] = fall[k] * std::sin(w);
    }
    for (long i = 0; i < needed; ++i) {
      double sum = 0.0;
      for (int k = 0; k < used; ++k) {
        // The imaginary part is the sine; it is read before the turn, so the note starts at zero.
        sum += im[k];
        const double r = re[k] * c[k] - im[k] * sn[k];
        im[k] = re[k] * sn[k] + im[k] * c[k];
        re[k] = r;
      }
      out.Add(static_cast<float>(i < attackEnd || i >= releaseStart ? sum * shape(i) : sum));
    }
    return;
  }

  std::array<double, kMaxPartials> phase{};
  // An exponential glide is a fixed ratio per sample.
  const long glideEnd = note.glideTo > 0.0 ? std::lround(note.glideTime * kRate) : 0;
  // From 1400 to 1000 Hz over 0.05 s is 2205 steps of about 0.99985. After them pitch is set to
  // glideTo itself, which drops the accumulated rounding.
  const double glideStep = glideEnd > 0 ? std::pow(note.glideTo / note.freq, 1.0 / glideEnd) : 1.0;
  double pitch = note.freq;
  for (long i = 0; i < needed; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = pitch;
    if (i < glideEnd) {
      pitch *= glideStep;
    } else if (note.glideTo > 0.0) {
      pitch = note.glideTo;
    }
    // Applied to f and not to pitch, so the wobble never builds up in the glide.
    if (note.vibrato > 0.0) f *= 1.0 + note.vibrato * Sine01(std::fmod(5.5 * t, 1.0));
    const double step = f / kRate;
    double sum = 0.0;
    for (int k = 0; k < used; ++k) {
      const double inc = step * ratio[k];
      if (inc < 0.5) sum += gain[k] * Sine01(phase[k]);  // drop partials above Nyquist
      // Decay and phase advance even while the partial is muted, so one that glides back under
      // Nyquist resumes where it should be.
      gain[k] *= fall[k];
      phase[k] += inc;
      if (phase[k] >= 1.0) phase[k] -= 1.0;
    }
    out.Add(static_cast<float>(i < attackEnd || i >= releaseStart ? sum * shape(i) : sum));
  }
}

void Track::AddNoise(double start, double length, uint32_t seed, Pass pass, double q, float level,
                     const std::function<double(double)>& cutoff, const Envelope& env) {
  // Fresh for each call, so the same seed and settings repeat the same burst. The envelope comes
  // after the filter and so fades its ringing too.
  Noise noise(seed);
  Filter filter;
  Add(start, length, [&](double t) {
    const Filter::Out o = filter.Step(noise.Next(), cutoff(t), q);
    const float v = pass == Pass::Low ? o.low : pass == Pass::Band ? o.band : o.high;
    return v * level * env.At(t, length);
  });
}

float Track::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

// A silent track is left as it is, avoiding a division by zero. Peak sees only the samples kept,
// so parts of one track scaled this way would get different gains.
void Track::ScaleToPeak(float peak) {
  const float now = Peak();
  if (now <= 0.0f) return;
  const float k = peak / now;
  for (float& s : samples_) s *= k;
}

}  // namespace bistrova::synth
