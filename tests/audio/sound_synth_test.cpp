/*
 * Measures the synthesised sounds: their level, length, loop seam and likeness to each other. Rms,
 * Peak and LoudestDb give levels, while Print turns a clip into a Fingerprint by way of Fft, and
 * Distance compares two of those. SynthesizeClip hands out one shared clip per name, which the
 * tests only read; the one test that alters samples works on its own copy of a RenderSoundClip
 * result.
 */
#include "content/sounds/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "hud/sound_manager.h"
#include "platform/log.h"

namespace bistrova {
namespace {

// The sound-effect player's clip fields, in order, then the music.
const std::vector<std::string> kNames = {
    "coinAdClip",  "coinGetClip", "randomClip", "shopGetClip", "winClip",  "pointClip",   "buildAdClip", "buildClip",
    "correctClip", "btnCut",      "foldFood",   "cutFood",     "warnClip", "destroyClip", "deniedClip",  "bgm"};

float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return peak;
}

// The order counts as well: the fingerprint test below finds correctClip at index 8.
TEST(SoundSynth, KnowsEveryClipByItsFieldName) { EXPECT_EQ(SoundClipNames(), kNames); }

TEST(SoundSynth, EveryClipIsAudibleCleanAndOfASensibleLength) {
  for (const std::string& name : kNames) {
    SCOPED_TRACE(name);
    const AudioClipPtr clip = SynthesizeClip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    const bool music = name == "bgm";
    EXPECT_GE(clip->Length(), music ? 12.0f : 0.05f);
    EXPECT_LE(clip->Length(), music ? 30.0f : 2.0f);
    const std::vector<float> s = clip->SamplesAsFloat();
    EXPECT_EQ(s.size(), clip->SampleCount()) << "the length known before synthesis";
    EXPECT_GT(Rms(s), 0.03f);
    EXPECT_LE(Peak(s), 0.9f);
    // Peak would let a NaN through, since std::max(peak, NaN) keeps peak.
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    // Starting or stopping away from zero would click. The music's ends are its loop seam,
    // checked below.
    if (!music) {
      EXPECT_LE(std::fabs(s.front()), 0.005f);
      EXPECT_LE(std::fabs(s.back()), 0.005f);
    }
  }
}

// What the ear takes as a sound's level: the RMS of its loudest 50 ms, in dB.
float LoudestDb(const std::vector<float>& s, float volume) {
  const std::size_t window = 44100 / 20;
  double loudest = 0.0;
  // Windows of 2205 samples overlap by half, so a burst on the edge of one lies inside the next. A
  // clip shorter than one window would come out as minus infinity; the length check above asks for
  // at least 0.05 s, which is one window.
  for (std::size_t a = 0; a + window <= s.size(); a += window / 2) {
    double sum = 0.0;
    for (std::size_t i = a; i < a + window; ++i) sum += static_cast<double>(s[i]) * s[i];
    loudest = std::max(loudest, sum / window);
  }
  // Power takes 10 * log10 and the volume, an amplitude, 20 * log10: a volume of 0.5 lowers the
  // result by about 6 dB.
  return static_cast<float>(10.0 * std::log10(loudest) + 20.0 * std::log10(volume));
}

// A button's click and every other effect stand clear of the music's loudest bars, each at
// the volume its player gives it.
TEST(SoundSynth, ClicksStandSixDecibelsAboveTheMusicAndNoEffectSinksUnderIt) {
  const float music = LoudestDb(SynthesizeClip("bgm")->SamplesAsFloat(), BGMManager::kVolume);
  for (const std::string& name : kNames) {
    if (name == "bgm") continue;
    SCOPED_TRACE(name);
    const float effect = LoudestDb(SynthesizeClip(name)->SamplesAsFloat(), SoundManager::kVolume);
    const bool click = name == "pointClip" || name == "btnCut";
    EXPECT_GE(effect - music, click ? 6.0f : 3.0f);
  }
}

TEST(SoundSynth, TheMusicLoopsWithoutASeam) {
  const std::vector<float> s = SynthesizeClip("bgm")->SamplesAsFloat();
  std::vector<float> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  // The jump from the last sample to the first has to pass as an ordinary step. nth_element puts
  // only the 99th-percentile step in its place: with 1000 steps, index 990.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  const float ordinary = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::fabs(s.front() - s.back()), ordinary);
  // Nor does it fade out and in at the loop: both sides of it are playing.
  const std::size_t tenth = 4410;
  const std::vector<float> before(s.end() - tenth, s.end()), after(s.begin(), s.begin() + tenth);
  EXPECT_GT(Rms(before), 0.2f * Rms(s));
  EXPECT_GT(Rms(after), 0.2f * Rms(s));
}

TEST(SoundSynth, ClipsAreMadeOnceAndAlwaysTheSame) {
  for (const std::string& name : {std::string("pointClip"), std::string("bgm")}) {
    const AudioClipPtr first = SynthesizeClip(name);
    // Compares the pointers, so a second call has to return the very same clip; the next line
    // compares the samples of a RenderSoundClip result with no tolerance.
    EXPECT_EQ(SynthesizeClip(name), first) << name;
    EXPECT_EQ(RenderSoundClip(name)->samples, first->SamplesAsFloat()) << name;
  }
}

TEST(SoundSynth, AnUnknownNameGivesNothingAndSaysSo) {
  LogCapture log;
  EXPECT_EQ(SynthesizeClip("coinclip"), nullptr);
  EXPECT_TRUE(log.ContainsError("coinclip"));
  EXPECT_EQ(RenderSoundClip(""), nullptr);
}

// A coarse picture of a sound: its average spectrum in log-spaced bands and its loudness
// over time, each normalised, so neither level nor a small shift changes it much.
struct Fingerprint {
  std::vector<double> bands;
  std::vector<double> envelope;
  double seconds;
};

// Forward transform in place, without scaling; the length has to be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Bit-reversal order: j counts upwards from the top bit, so for n = 8 the indices 1, 2, 3 pair
  // with 4, 2, 6. The test i < j swaps each pair once instead of back again.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

Fingerprint Print(const AudioClip& clip) {
  constexpr std::size_t kFrame = 1024;
  constexpr int kBands = 20, kSlices = 16;
  const std::vector<float> s = clip.SamplesAsFloat();
  Fingerprint f{std::vector<double>(kBands), std::vector<double>(kSlices), clip.Length()};
  // Every frame of a short clip; for the music, enough frames spread over it.
  const std::size_t frames = std::max<std::size_t>(1, s.size() / kFrame);
  // Twelve seconds of music make 516 frames, a stride of 8 and 65 frames read; a clip of two
  // seconds has 86 and a stride of 1.
  const std::size_t stride = std::max<std::size_t>(1, frames / 64);
  std::vector<std::complex<double>> buf(kFrame);
  for (std::size_t fr = 0; fr < frames; fr += stride) {
    for (std::size_t i = 0; i < kFrame; ++i) {
      const std::size_t at = fr * kFrame + i;
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kFrame);
      buf[i] = at < s.size() ? s[at] * hann : 0.0;
    }
    Fft(buf);
    for (std::size_t bin = 1; bin < kFrame / 2; ++bin) {
      const double hz = static_cast<double>(bin) * clip.sampleRate / kFrame;
      // Half-octave bands from 60 Hz: 440 Hz gives log2(7.33) * 2 = 5.7, band 5. The first bin,
      // about 43 Hz, lands in band 0. Bin 0 is left out of the loop because its logarithm has no
      // finite value.
      const int band = std::clamp(static_cast<int>(std::log2(hz / 60.0) * 2.0), 0, kBands - 1);
      f.bands[band] += std::norm(buf[bin]);
    }
  }
  double total = 0.0;
  // Each band becomes its root before it is added, so the bands sum to 1 after the division. A
  // silent clip would divide by zero here.
  for (double& b : f.bands) total += b = std::sqrt(b);
  for (double& b : f.bands) b /= total;
  double loudest = 0.0;
  for (int i = 0; i < kSlices; ++i) {
    const std::size_t from = s.size() * i / kSlices, to = s.size() * (i + 1) / kSlices;
    double sum = 0.0;
    for (std::size_t j = from; j < to; ++j) sum += static_cast<double>(s[j]) * s[j];
    f.envelope[i] = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from)));
    loudest = std::max(loudest, f.envelope[i]);
  }
  for (double& e : f.envelope) e /= loudest;
  return f;
}

// Gives 0 for equal prints. The spectra add 0 to 2, the envelopes 0 to 1, and the length the log
// of the ratio, so a clip twice as long scores 0.69 on length alone.
double Distance(const Fingerprint& a, const Fingerprint& b) {
  double spectrum = 0.0, shape = 0.0;
  for (std::size_t i = 0; i < a.bands.size(); ++i) spectrum += std::fabs(a.bands[i] - b.bands[i]);
  for (std::size_t i = 0; i < a.envelope.size(); ++i) shape += std::fabs(a.envelope[i] - b.envelope[i]);
  return spectrum + shape / static_cast<double>(a.envelope.size()) + std::fabs(std::log(a.seconds / b.seconds));
}

TEST(SoundSynth, EveryTwoClipsSoundDifferent) {
  std::vector<Fingerprint> prints;
  for (const std::string& name : kNames) prints.push_back(Print(*SynthesizeClip(name)));
  // A sanity check of the measure itself: the same sound, quieter, is the same print.
  AudioClip quieter = *RenderSoundClip("correctClip");
  for (float& v : quieter.samples) v *= 0.3f;
  EXPECT_LT(Distance(Print(quieter), prints[8]), 1e-4);

  for (std::size_t i = 0; i < kNames.size(); ++i) {
    for (std::size_t j = i + 1; j < kNames.size(); ++j) {
      EXPECT_GT(Distance(prints[i], prints[j]), 0.3) << kNames[i] << " and " << kNames[j];
    }
  }
}

}  // namespace
}  // namespace bistrova
