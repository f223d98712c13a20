/*
 * Plays sound effects and music as the director's record allows. For both, a request puts a clip
 * on an audio source, and AudioManager then starts or stops it by the setting. Effects use the
 * source on their own object, while music uses one that outlives the scene.
 */
#include "hud/sound_manager.h"

#include "order/game_manager.h"
#include "platform/scene.h"

namespace bistrova {

Ref<SoundManager> SoundManager::SoundInhere;
Ref<BGMManager> BGMManager::bgmManager;

namespace {
// Reads the director without a check, so it must exist before a first sound or music request.
GameData* DirectorRecord() { return GameManager::gmInstence->gameData; }
}  // namespace

// ---------------------------------------------------------------- sound effects

void SoundManager::Awake() {
  // The first manager stays registered while it lives; a music manager instead takes over on each
  // Awake.
  if (!SoundInhere) SoundInhere = this;
  _audioSource = gameObject()->GetComponent<AudioSource>();
}

void SoundManager::Start() {
  _gameData = DirectorRecord();
  AudioManager();
}

void SoundManager::PlaySound(const AudioClipPtr& audioClip) {
  _audioSource = gameObject()->GetComponent<AudioSource>();
  _audioSource->clip = audioClip;
  AudioManager();
}

void SoundManager::AudioManager() {
  // Another controller's first frame may ask for a sound before this player's own.
  if (!_gameData) _gameData = DirectorRecord();
  switch (_gameData->sound) {
    case 1:
      // With sound off, a request still cuts what is playing.
      _audioSource->Stop();
      break;
    case 0:
      _audioSource->SetVolume(kVolume);
      _audioSource->SetLoop(false);
      _audioSource->Play();
      break;
    default:
      break;
  }
}

void SoundManager::StopSound() { _audioSource->Stop(); }

// ---------------------------------------------------------------- music

void BGMManager::Awake() {
  bgmManager = this;
  _audioSource = LastingPlayer();
}

AudioSource* BGMManager::LastingPlayer() {
  Scene* lasting = Engine::Current().persistentScene();
  // A kept object without an audio source does not count, and a new one is made.
  if (GameObject* kept = lasting ? lasting->FindRoot(kPlayerName) : nullptr)
    if (auto* player = kept->GetComponent<AudioSource>()) return player;
  GameObject* kept = GameObject::Create(kPlayerName);
  DontDestroyOnLoad(kept);
  auto* player = kept->AddComponent<AudioSource>();
  if (const auto* own = gameObject()->GetComponent<AudioSource>()) {
    player->SetLoop(own->loop());
    player->SetVolume(own->volume());
  }
  return player;
}

void BGMManager::Start() {
  _gameData = DirectorRecord();
  AudioManagement(audioClips.empty() ? nullptr : audioClips[0]);
}

void BGMManager::AudioManagement(const AudioClipPtr& audioClip) {
  _audioSource = LastingPlayer();
  _audioSource->clip = audioClip;
  AudioManager();
}

void BGMManager::AudioManager() {
  if (!_gameData) _gameData = DirectorRecord();
  switch (_gameData->music) {
    case 1:
      _audioSource->Stop();
      break;
    case 0:
      // The same clip already playing is left alone, so a new scene's Start does not restart it. A
      // different or finished clip is played, and a paused one resumes.
      if (_audioSource->heldClip() != _audioSource->clip || !(_audioSource->isPlaying() || _audioSource->isPaused()))
        _audioSource->Play();
      else if (_audioSource->isPaused())
        _audioSource->UnPause();
      _audioSource->SetLoop(true);
      _audioSource->SetVolume(kVolume);
      break;
    default:
      break;
  }
}

void BGMManager::BgmStop() { _audioSource->Pause(); }

}  // namespace bistrova
