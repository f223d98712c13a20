#pragma once
// Small building blocks for the procedural sounds: a sample track, envelopes, sine partials,
// a noise source and a state-variable filter. Everything is deterministic.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bistrova::synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Deterministic white noise in [-1, 1).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next();

 private:
  uint32_t state_;
};

// Topology-preserving state-variable filter; the cutoff may change every sample.
class Filter {
 public:
  struct Out {
    float low, band, high;
  };
  Out Step(float in, double cutoffHz, double q);

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
  double cutoff_ = -1.0, q_ = -1.0;  // the coefficients below are for these
  double k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

// Smooth attack from zero, optional exponential decay, smooth release to zero at the end.
struct Envelope {
  double attack = 0.003;
  double decay = 0.0;  // time constant in seconds; 0 holds the level
  double release = 0.02;
  float At(double t, double length) const;
  // At() without the decay, which callers may run as a multiplier.
  float Shape(double t, double length) const;
};

// One sine component of a note: frequency ratio, level, and a decay of its own on top of
// the note's (0: none).
struct Partial {
  double ratio;
  float level;
  double decay = 0.0;
};

struct Note {
  double start = 0.0;   // seconds
  double length = 0.1;  // seconds, release included
  double freq = 440.0;
  double glideTo = 0.0;    // if set, the pitch slides exponentially to it ...
  double glideTime = 0.0;  // ... over this long, then stays
  double vibrato = 0.0;    // depth as a frequency ratio, at 5.5 Hz
  float level = 1.0f;
  Envelope env;
};

// A mono buffer. A circular track wraps whatever runs past its end onto its start, so a
// loop rendered into it joins seamlessly. A part of a track keeps only the samples
// [first, first + count) of the whole, each summed from the same notes in the same order,
// so it holds the very values the whole track would.
class Track {
 public:
  explicit Track(double seconds, bool circular = false);
  Track(double seconds, bool circular, long first, long count);

  // Adds fn(t) for t = local time in seconds over [start, start + length).
  void Add(double start, double length, const std::function<float(double)>& fn);
  void AddNote(const Note& note, std::initializer_list<Partial> partials);
  // Noise through a filter; cutoff(t) in Hz, then shaped by env.
  enum class Pass { Low, Band, High };
  void AddNoise(double start, double length, uint32_t seed, Pass pass, double q, float level,
                const std::function<double(double)>& cutoff, const Envelope& env);

  float Peak() const;
  void ScaleToPeak(float peak);
  std::vector<float> Take() { return std::move(samples_); }

 private:
  // Walks the samples from a start index, wrapping on a circular track and dropping what
  // falls outside an ordinary one.
  class Cursor {
   public:
    Cursor(Track& track, long index);
    void Add(float v) {
      if (index_ >= first_ && index_ < end_) data_[index_ - first_] += v;
      if (++index_ == size_ && wrap_) index_ = 0;
    }

   private:
    float* data_;
    long size_;
    long first_, end_;
    long index_;
    bool wrap_;
  };
  // How many of a sound's count samples from index first must be worked out: up to the
  // last one that lands in the part kept (0: none does).
  long Needed(long first, long count) const;

  long size_;       // samples in the whole track
  long first_ = 0;  // the part kept
  std::vector<float> samples_;
  bool circular_;
};

double MidiHz(double midi);
// Exponential slide from a to b over time, then b.
double Slide(double a, double b, double time, double t);

}  // namespace bistrova::synth
