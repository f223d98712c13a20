#include "app/audio/mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace bistrova {
namespace {

float ClampVolume(float volume) { return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; }

bool Playable(const AudioClip& clip) {
  return clip.sampleRate > 0 && (clip.channels == 1 || clip.channels == 2) &&
         clip.SampleCount() >= static_cast<std::size_t>(clip.channels);
}

}  // namespace

void Mixer::Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) {
  if (clip && !Playable(*clip)) {
    Log::Error("audio: clip \"" + clip->name + "\" cannot be played (" + std::to_string(clip->sampleRate) + " Hz, " +
               std::to_string(clip->channels) + " channels, " + std::to_string(clip->SampleCount()) + " samples)");
    clip = nullptr;
  }
  // A sound made in code is made here, on the game's thread, if nothing made it earlier: the
  // device thread must never wait for it.
  if (clip) clip->Synthesise();
  std::shared_ptr<SampleStream::Reader> stream = clip && clip->streamed ? clip->streamed->NewReader() : nullptr;
  std::lock_guard lock(mutex_);
  DropIdleVoices();
  if (!clip && voices_.find(voice) == voices_.end()) return;
  Voice& v = voices_[voice];
  StartFade(v);
  v.paused = false;
  v.playing = clip != nullptr;
  // The gain starts at zero and slides up: a clip that does not begin at zero, such as a
  // music loop, starts without a click.
  v.current = Playback{std::move(clip), std::move(stream), 0.0, loop, ClampVolume(volume), 0.0f};
}

void Mixer::Pause(uint64_t voice) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.playing) return;
  StartFade(it->second);
  it->second.playing = false;
  it->second.paused = true;
}

void Mixer::UnPause(uint64_t voice) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.playing = true;
  it->second.current.gain = 0.0f;  // it resumes mid-clip: fade in as a start does
}

void Mixer::Stop(uint64_t voice) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  StartFade(v);
  v.playing = false;
  v.paused = false;
  v.current.frame = 0.0;
}

void Mixer::SetVolume(uint64_t voice, float volume) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.current.volume = ClampVolume(volume);
}

void Mixer::SetLoop(uint64_t voice, bool loop) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.current.loop = loop;
}

bool Mixer::IsPlaying(uint64_t voice) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing;
}

double Mixer::Position(uint64_t voice) const {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.current.clip) return 0.0;
  return it->second.current.frame / it->second.current.clip->sampleRate;
}

std::size_t Mixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(),
                                                [](const auto& kv) { return kv.second.playing || kv.second.paused; }));
}

int Mixer::FillStreams() {
  // Taken under the lock, filled outside it: the device thread never waits for synthesis.
  constexpr std::size_t kMaxStreams = 16;
  std::array<std::shared_ptr<SampleStream::Reader>, kMaxStreams> streams;
  std::size_t count = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, v] : voices_) {
      for (const Playback* p : {&v.current, &v.fading})
        if (p->stream && count < kMaxStreams && (p == &v.current ? v.playing || v.paused : v.fadeLeft > 0))
          streams[count++] = p->stream;
    }
  }
  int made = 0;
  for (std::size_t i = 0; i < count; ++i)
    while (streams[i]->FillOne()) ++made;
  return made;
}

void Mixer::StartFade(Voice& v) {
  if (!v.playing) return;
  v.fading = v.current;
  v.fadeLeft = kFadeFrames;
}

// Voices are keyed by audio player and players come and go with every scene load, so
// finished voices are forgotten here rather than on the audio thread, which must not free.
void Mixer::DropIdleVoices() {
  std::erase_if(voices_, [](const auto& kv) {
    const Voice& v = kv.second;
    return !v.playing && !v.paused && v.fadeLeft == 0;
  });
}

void Mixer::Mix(float* out, int frames, int channels, int sampleRate) {
  if (!out || frames <= 0 || channels <= 0) return;
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  std::fill(out, out + count, 0.0f);
  if (sampleRate <= 0) return;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) {
      if (v.fadeLeft > 0) {
        const int n = std::min(frames, v.fadeLeft);
        const float step = 1.0f / kFadeFrames;
        const bool more = Render(v.fading, out, n, channels, sampleRate, v.fadeLeft * step, -step);
        v.fadeLeft = more ? v.fadeLeft - n : 0;
      }
      if (v.playing && !Render(v.current, out, frames, channels, sampleRate, 1.0f, 0.0f)) {
        v.playing = false;
        v.current.frame = 0.0;
      }
    }
  }
  Limit(out, frames, channels, sampleRate);
}

// A peak limiter on the whole mix, the same gain on every channel so the picture does not
// shift: a frame above the ceiling takes the gain down at once (no sample passes it), and
// the gain comes back up smoothly, so ordinary levels pass exactly as summed.
void Mixer::Limit(float* out, int frames, int channels, int sampleRate) {
  // Kept as the cut below 1, which shrinks by a factor each frame: near 1 a gain's own small
  // steps would be lost to rounding.
  const float keep = std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)));
  float cut = limiterCut_;
  for (int f = 0; f < frames; ++f) {
    float* o = out + static_cast<std::size_t>(f) * channels;
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(o[c]));
    cut = cut < 1e-6f ? 0.0f : cut * keep;
    if (peak * (1.0f - cut) > kCeiling) cut = 1.0f - kCeiling / peak;
    if (cut > 0.0f)
      for (int c = 0; c < channels; ++c) o[c] *= 1.0f - cut;
  }
  limiterCut_ = cut;
}

namespace {

float SampleValue(float v) { return v; }
float SampleValue(int16_t v) { return FromPcm16(v); }

// The samples of a streamed clip, read through the voice's ring.
struct StreamedSamples {
  SampleStream::Reader& reader;
  int16_t operator[](int64_t i) const { return reader.At(i); }
};
// The read position, which a streamed clip's ring is filled from.
template <typename S>
void PlayingAt(const S*, int64_t) {}
void PlayingAt(const StreamedSamples& s, int64_t i) { s.reader.PlayingAt(i); }

// The mixing loop of Mixer::Render over one kind of stored sample.
template <typename S>
bool RenderFrom(const S& data, int64_t length, int ch, double step, bool loop, float volume, double& frame, float& gain,
                float* out, int frames, int channels, float fade, float fadeStep) {
  const double end = static_cast<double>(length);
  constexpr float kSlide = 1.0f / Mixer::kFadeFrames;
  bool more = true;
  for (int f = 0; f < frames; ++f) {
    const int64_t i0 = static_cast<int64_t>(frame);  // signed: one instruction, unsigned is not
    PlayingAt(data, i0 * ch);
    const float t = static_cast<float>(frame - static_cast<double>(i0));
    int64_t i1 = i0 + 1;
    const bool wraps = i1 >= length;
    if (wraps) i1 = 0;
    // Past the last frame a one-shot clip runs into silence, a looping one into its start.
    const bool next = !wraps || loop;
    auto at = [&](int c) {
      const float a = SampleValue(data[i0 * ch + c]);
      const float b = next ? SampleValue(data[i1 * ch + c]) : 0.0f;
      return a + (b - a) * t;
    };

    if (gain != volume) gain += std::clamp(volume - gain, -kSlide, kSlide);
    const float g = gain * fade;
    fade += fadeStep;
    float* o = out + static_cast<std::size_t>(f) * channels;
    if (ch == 1) {
      const float s = at(0) * g;
      for (int c = 0; c < channels; ++c) o[c] += s;
    } else if (channels == 1) {
      o[0] += 0.5f * (at(0) + at(1)) * g;
    } else {
      o[0] += at(0) * g;
      o[1] += at(1) * g;
    }

    frame += step;
    if (frame >= end) {
      if (!loop) {
        more = false;
        break;
      }
      frame = std::fmod(frame, end);
    }
  }
  return more;
}

}  // namespace

bool Mixer::Render(Playback& p, float* out, int frames, int channels, int sampleRate, float fade, float fadeStep) {
  const AudioClip& clip = *p.clip;
  const int ch = clip.channels;
  const double step = static_cast<double>(clip.sampleRate) / sampleRate;
  // Locals, not p's fields: out could alias them as far as the compiler knows.
  double frame = p.frame;
  float gain = p.gain;
  bool more;
  if (clip.streamed && p.stream) {
    more = RenderFrom(StreamedSamples{*p.stream}, static_cast<int64_t>(clip.streamed->length()) / ch, ch, step, p.loop,
                      p.volume, frame, gain, out, frames, channels, fade, fadeStep);
  } else if (clip.synthesised) {
    const std::vector<int16_t>& data = clip.synthesised.Get();
    more = RenderFrom(data.data(), static_cast<int64_t>(data.size()) / ch, ch, step, p.loop, p.volume, frame, gain, out,
                      frames, channels, fade, fadeStep);
  } else {
    more = RenderFrom(clip.samples.data(), static_cast<int64_t>(clip.samples.size()) / ch, ch, step, p.loop, p.volume,
                      frame, gain, out, frames, channels, fade, fadeStep);
  }
  p.frame = frame;
  p.gain = gain;
  return more;
}

}  // namespace bistrova
