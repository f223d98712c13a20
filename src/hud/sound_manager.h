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
  static constexpr float kVolume = 1.0f;  // every effect plays at it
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

// The music manager. Honours the record's music setting (0 on, 1 off). A new manager comes
// with every game scene, but the music plays on: its player lives across scene loads (the
// root object kPlayerName), so an order, Home or an advert never starts it from its first bar.
class BGMManager : public Behaviour {
 public:
  static constexpr float kVolume = 0.8f;
  static constexpr const char* kPlayerName = "BGM";
  static Ref<BGMManager> bgmManager;
  GameData* _gameData = nullptr;
  std::vector<AudioClipPtr> audioClips;
  Ref<AudioSource> _audioSource;  // the lasting player

  void Awake() override;
  void Start() override;
  void AudioManagement(const AudioClipPtr& audioClip);
  // With music on: goes on with the clip where it stands (resuming it after BgmStop), or
  // starts it when another clip or none played; loops it at kVolume. With music off: stops.
  void AudioManager();
  // Holds the music where it is (while an advert plays); AudioManager goes on from there.
  void BgmStop();

 private:
  // The player kept across scene loads, made the first time from this scene's own player's
  // settings.
  AudioSource* LastingPlayer();
};

}  // namespace bistrova
