#include "hud/sound_manager.h"

namespace bistrova {

Ref<SoundManager> SoundManager::SoundInhere;
Ref<BGMManager> BGMManager::bgmManager;

void SoundManager::Awake() {
  if (!SoundInhere) SoundInhere = this;
}
void SoundManager::Start() {}
void SoundManager::PlaySound(const AudioClipPtr&) {}
void SoundManager::AudioManager() {}
void SoundManager::StopSound() {}

void BGMManager::Awake() { bgmManager = this; }
void BGMManager::Start() {}
void BGMManager::AudioManagement(const AudioClipPtr&) {}
void BGMManager::AudioManager() {}
void BGMManager::BgmStop() {}

}  // namespace bistrova
