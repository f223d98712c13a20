/*
 * Turns play, pause and stop requests on an AudioSource into backend calls, and works out from
 * game time how far each clip has got. The source never asks the backend for its state: its own
 * flags and time stamps answer isPlaying and time, so these work even with no output. Requests go
 * to the backend of the current engine's AudioModule, looked up anew on each call. That module
 * starts out with a backend that just records.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace bistrova {

void AudioBackend::UnPause(uint64_t /*voice*/) {
  static bool reported = false;
  if (!reported) {
    reported = true;
    Log::Error("audio: this output cannot resume a paused voice");
  }
}

// ---------------------------------------------------------------- AudioSource

namespace {
// Voices count from 1 across the whole process, which leaves 0 free to mean every voice in
// RecordingAudioBackend::Plays.
uint64_t NextVoice() {
  static uint64_t next = 1;
  return next++;
}
double Now() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->time() : 0.0;
}
AudioBackend* Backend() {
  AudioModule* m = AudioModule::Get();
  return m ? &m->backend() : nullptr;
}
}  // namespace

AudioSource::AudioSource() : voice_(NextVoice()) {}

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (!clip) {
    // Nothing to start, but whatever played before is cut as a new Play would.
    if (started_ && backend) backend->Stop(voice_);
    started_ = paused_ = false;
    playing_.reset();
    return;
  }
  // Holds the clip that was started, so a later change of clip cannot alter the length isPlaying
  // and time measure against.
  playing_ = clip;
  started_ = true;
  paused_ = false;
  playStart_ = Now();
  if (backend) backend->Play(voice_, clip, loop_, volume_);
}

void AudioSource::Pause() {
  // A clip that has run out is not playing, so it cannot become paused.
  if (!isPlaying()) return;
  paused_ = true;
  pausedAt_ = Now();
  if (AudioBackend* backend = Backend()) backend->Pause(voice_);
}

void AudioSource::UnPause() {
  if (!started_ || !paused_) return;
  paused_ = false;
  // Moves the start on by the length of the pause. Play at 10, Pause at 12 and UnPause at 15 give
  // a start of 13, so Elapsed goes on from 2.
  playStart_ += Now() - pausedAt_;
  if (AudioBackend* backend = Backend()) backend->UnPause(voice_);
}

void AudioSource::Stop() {
  // Disabling and then detaching both end up here; the second call finds started_ false and sends
  // nothing.
  if (!started_) return;
  started_ = paused_ = false;
  playing_.reset();
  if (AudioBackend* backend = Backend()) backend->Stop(voice_);
}

void AudioSource::SetLoop(bool loop) {
  if (loop_ == loop) return;
  // A clip that has already run out stays over, as it would on the device.
  bool wasPlaying = isPlaying() || paused_;
  loop_ = loop;
  if (wasPlaying)
    if (AudioBackend* backend = Backend()) backend->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
  // NaN needs its own case: clamp would let it through, and it would never compare equal below.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume_ == volume) return;
  volume_ = volume;
  // Before a Play there is nothing to adjust; Play hands over volume_ itself.
  if (started_)
    if (AudioBackend* backend = Backend()) backend->SetVolume(voice_, volume);
}

// Stands still at pausedAt_ while paused. It runs on past the clip's end, so callers must wrap or
// cap it.
double AudioSource::Elapsed() const {
  if (!started_) return 0;
  return (paused_ ? pausedAt_ : Now()) - playStart_;
}

bool AudioSource::isPlaying() const {
  if (!started_ || paused_ || !playing_) return false;
  return loop_ || Elapsed() < playing_->Length();
}

float AudioSource::time() const {
  if (!started_ || !playing_) return 0;
  double length = playing_->Length();
  double t = Elapsed();
  // Must come before fmod, which gives NaN for a zero length. With a length of 4 and 9.5 elapsed,
  // a looping clip reports 1.5 and any other reports 4.
  if (length <= 0) return 0;
  if (loop_) return static_cast<float>(std::fmod(t, length));
  return static_cast<float>(std::min(t, length));
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDetached() { Stop(); }

// ---------------------------------------------------------------- RecordingAudioBackend

void RecordingAudioBackend::Record(AudioCall call) {
  call.time = Now();
  // Drops the older half in one go rather than one call each time. At a limit of 100000, the next
  // call leaves 50001 entries. A limit of 0 keeps everything.
  if (maxCalls > 0 && calls_.size() >= maxCalls)
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(calls_.size() / 2));
  calls_.push_back(std::move(call));
}

void RecordingAudioBackend::Play(uint64_t voice, AudioClipPtr clip, bool loop, float volume) {
  Record({0, AudioCall::Kind::Play, voice, clip ? clip->name : std::string(), loop, volume});
}
void RecordingAudioBackend::Pause(uint64_t voice) { Record({0, AudioCall::Kind::Pause, voice, {}, false, 0}); }
void RecordingAudioBackend::UnPause(uint64_t voice) { Record({0, AudioCall::Kind::UnPause, voice, {}, false, 0}); }
void RecordingAudioBackend::Stop(uint64_t voice) { Record({0, AudioCall::Kind::Stop, voice, {}, false, 0}); }
void RecordingAudioBackend::SetVolume(uint64_t voice, float volume) {
  Record({0, AudioCall::Kind::SetVolume, voice, {}, false, volume});
}
void RecordingAudioBackend::SetLoop(uint64_t voice, bool loop) {
  Record({0, AudioCall::Kind::SetLoop, voice, {}, loop, 0});
}

std::vector<AudioCall> RecordingAudioBackend::Plays(uint64_t voice) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : calls_)
    if (c.kind == AudioCall::Kind::Play && (voice == 0 || c.voice == voice)) out.push_back(c);
  return out;
}

// ---------------------------------------------------------------- AudioModule

AudioModule::AudioModule() : backend_(std::make_unique<RecordingAudioBackend>()) {}
AudioModule::~AudioModule() = default;

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) {
    Log::Error("audio: no output given; recording instead");
    backend = std::make_unique<RecordingAudioBackend>();
  }
  // Frees the old backend, so references from backend() end here. The new one is told nothing of
  // voices already playing.
  backend_ = std::move(backend);
}

AudioModule* AudioModule::Get() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<AudioModule>() : nullptr;
}

}  // namespace bistrova
