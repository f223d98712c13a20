// Levels of the game's sounds in dBFS, to compare effects with the music.
//   sound_levels                 every clip at the volume the game plays it with: its peak and
//                                the RMS of its loudest 50 ms (what the ear takes as its level)
//   sound_levels CAPTURE.raw     a recording of the game's output (SDL's disk driver: 32-bit
//                                float, stereo, 48000 Hz): its peak and the RMS of its 400 ms
//                                windows (quietest tenth, median, loudest)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/sounds/sound_synth.h"
#include "hud/sound_manager.h"

namespace {

double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

double Peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

// RMS of each window of `window` samples, a window every `window / 2`.
std::vector<double> WindowRms(const std::vector<float>& s, size_t window) {
  std::vector<double> out;
  if (s.size() < window) window = s.size();
  for (size_t a = 0; a + window <= s.size() && window > 0; a += std::max<size_t>(1, window / 2)) {
    double sum = 0;
    for (size_t i = a; i < a + window; ++i) sum += static_cast<double>(s[i]) * s[i];
    out.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return out;
}

int Clips() {
  std::printf("%-12s %6s %10s %14s\n", "clip", "volume", "peak dBFS", "RMS 50ms dBFS");
  for (const std::string& name : bistrova::SoundClipNames()) {
    bistrova::AudioClipPtr clip = bistrova::RenderSoundClip(name);
    if (!clip) continue;
    const bool music = name == "bgm";
    const float volume = music ? bistrova::BGMManager::kVolume : bistrova::SoundManager::kVolume;
    std::vector<float> s = clip->samples;
    for (float& v : s) v *= volume;
    const std::vector<double> rms = WindowRms(s, static_cast<size_t>(clip->sampleRate / 20));
    const double loudest = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    std::printf("%-12s %6.2f %10.1f %14.1f\n", name.c_str(), volume, Db(Peak(s)), Db(loudest));
  }
  return 0;
}

int Capture(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 1;
  }
  std::vector<float> s;
  float v = 0;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) s.push_back(v);
  if (s.empty()) {
    std::fprintf(stderr, "%s holds no samples\n", path);
    return 1;
  }
  std::vector<double> rms = WindowRms(s, 48000 * 2 * 4 / 10);
  std::sort(rms.begin(), rms.end());
  // Silence (before the music starts, while an advert plays) says nothing of the levels.
  std::erase_if(rms, [](double r) { return r < 1e-4; });
  const auto at = [&](double q) { return rms.empty() ? 0 : rms[static_cast<size_t>(q * (rms.size() - 1))]; };
  std::printf("%s: %.1f s, peak %.2f dBFS, RMS 400ms: quietest tenth %.1f, median %.1f, loudest %.1f dBFS\n", path,
              static_cast<double>(s.size()) / (48000 * 2), Db(Peak(s)), Db(at(0.1)), Db(at(0.5)), Db(at(1.0)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return argc > 1 ? Capture(argv[1]) : Clips(); }
