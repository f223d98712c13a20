#pragma once
// The one sound-effect player: a new effect cuts the one playing. Honours the record's
// sound setting (0 on, 1 off).
#include "core/game_data.h"
#include "platform/audio.h"
#include "platform/audio_clip.h"
#include "platform/behaviour.h"

namespace bistrova {

class SoundManager : public Behaviour {
 public:
  static Ref<SoundManager> SoundInhere;
  GameData* _gameData = nullptr;
  Ref<AudioSource> _audioSource;
  AudioClipPtr coinAdClip, coinGetClip, randomClip, shopGetClip, winClip, pointClip, buildAdClip, buildClip,
      correctClip, btnCut, foldFood, cutFood, warnClip, destroyClip;
  // A press that cannot act (too few coins, locked).
  AudioClipPtr deniedClip;

  void Awake() override;
  void Start() override;

  void PlaySound(const AudioClipPtr& audioClip);
  void AudioManager();
  void StopSound();

  void PlayAdCoinSound() { PlaySound(coinAdClip); }
  void PlayCoinSound() { PlaySound(coinGetClip); }
  void PlayRandomSound() { PlaySound(randomClip); }
  void PlayShopGetSound() { PlaySound(shopGetClip); }
  void PlayVictorySound() { PlaySound(winClip); }
  void PlayPointSound() { PlaySound(pointClip); }
  void PlayBuildAdSound() { PlaySound(buildAdClip); }
  void PlayBuildSound() { PlaySound(buildClip); }
  void PlayCorrectClipSound() { PlaySound(correctClip); }
  void PlayBtnCutSound() { PlaySound(btnCut); }
  void PlayFoldFoodSound() { PlaySound(foldFood); }
  void PlayCutFoodSound() { PlaySound(cutFood); }
  void PlayWarnSound() { PlaySound(warnClip); }
  void PlayDestroyClipSound() { PlaySound(destroyClip); }
  void PlayDeniedSound() { PlaySound(deniedClip); }
};

// The music player. Honours the record's music setting (0 on, 1 off).
class BGMManager : public Behaviour {
 public:
  static Ref<BGMManager> bgmManager;
  GameData* _gameData = nullptr;
  std::vector<AudioClipPtr> audioClips;
  Ref<AudioSource> _audioSource;

  void Awake() override;
  void Start() override;
  void AudioManagement(const AudioClipPtr& audioClip);
  void AudioManager();
  void BgmStop();
};

}  // namespace bistrova
