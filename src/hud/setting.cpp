#include "hud/setting.h"

#include "hud/sound_manager.h"
#include "order/game_manager.h"

namespace bistrova {

namespace {

GameObject& OffMark(const Ref<GameObject>& toggle) {
  GameObject* mark = toggle->GetChild(0);
  if (!mark) throw MissingReferenceError("Setting: the toggle \"" + toggle->name + "\" has no off mark");
  return *mark;
}

// Off (1) shows the mark, on (0) hides it; anything else is left as it is.
void ShowSetting(const Ref<GameObject>& toggle, int value) {
  if (value == 1)
    OffMark(toggle).SetActive(true);
  else if (value == 0)
    OffMark(toggle).SetActive(false);
}

}  // namespace

void Setting::Start() {
  _gameData = GameManager::gmInstence->gameData;
  ShowSetting(musicButton, _gameData->music);
  ShowSetting(soundButton, _gameData->sound);
}

GameData& Setting::Data() {
  // A scene binding may call a handler before the panel's first frame.
  if (!_gameData) _gameData = GameManager::gmInstence->gameData;
  return *_gameData;
}

void Setting::ChangeMusicPicture() {
  GameData& data = Data();
  if (data.music == 1) {
    OffMark(musicButton).SetActive(false);
    data.music = 0;
    BGMManager::bgmManager->_audioSource->Play();
  } else if (data.music == 0) {
    OffMark(musicButton).SetActive(true);
    data.music = 1;
    BGMManager::bgmManager->_audioSource->Pause();
  }
  GameManager::gmInstence->SaveData();
}

void Setting::ChangeSoundPicture() {
  GameData& data = Data();
  if (data.sound == 1) {
    OffMark(soundButton).SetActive(false);
    SoundManager::SoundInhere->_audioSource->Play();
    data.sound = 0;
  } else if (data.sound == 0) {
    OffMark(soundButton).SetActive(true);
    SoundManager::SoundInhere->_audioSource->Stop();
    data.sound = 1;
  }
  GameManager::gmInstence->SaveData();
}

}  // namespace bistrova
