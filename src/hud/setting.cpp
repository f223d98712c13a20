/*
 * Applies the settings panel's toggles and keeps their marks in step with the stored values. Music
 * and sound belong to the director's record: a press flips the value, drives the matching audio
 * player and saves through GameManager. Text size and motion go through Comfort, which stores them
 * itself. Start paints the panel from what is stored, and the handlers update it after that.
 */
#include "hud/setting.h"

#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/audio.h"
#include "platform/comfort.h"
#include "platform/log.h"

namespace bistrova {

namespace {

// A toggle without a first child throws with its name, so a wrongly built scene is reported at the
// toggle concerned.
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

// The player behind a toggle, or none with a line saying what is skipped: the setting
// itself still changes and is saved.
AudioSource* Player(AudioSource* source, const char* what) {
  if (!source) Log::Error(std::string("Setting: no ") + what + " player; the toggle only changes the setting");
  return source;
}

AudioSource* MusicPlayer() {
  // A missing manager is treated like a missing player: both give null, which Player logs and the
  // handlers skip.
  BGMManager* music = BGMManager::bgmManager.get();
  return Player(music ? music->_audioSource.get() : nullptr, "music");
}

AudioSource* SoundPlayer() {
  SoundManager* sounds = SoundManager::SoundInhere.get();
  return Player(sounds ? sounds->_audioSource.get() : nullptr, "sound");
}

std::string SizeKey(int percent) { return "size_" + std::to_string(percent); }

}  // namespace

void Setting::Start() {
  _gameData = GameManager::gmInstence->gameData;
  ShowSetting(musicButton, _gameData->music);
  ShowSetting(soundButton, _gameData->sound);
  const Comfort* comfort = Comfort::GetOrNull();
  // Without Comfort the label falls back to 100 percent, the key "size_100".
  if (textSizeText) textSizeText->localizationKey = SizeKey(comfort ? comfort->textPercent() : 100);
  // The mark means reduced motion is off, so it is also shown when there is no Comfort.
  if (motionButton) OffMark(motionButton).SetActive(!(comfort && comfort->reducedMotion()));
}

void Setting::ChangeTextSize() {
  Comfort* comfort = Comfort::GetOrNull();
  if (!comfort) {
    Log::Error("Setting: no text size to change");
    return;
  }
  // The new size is set before it is stored and shown, since the label below reads it back from
  // Comfort.
  comfort->SetTextPercent(comfort->NextTextPercent());
  comfort->StoreTextSize();
  if (textSizeText) textSizeText->localizationKey = SizeKey(comfort->textPercent());
  Log::Info("Setting: text size " + std::to_string(comfort->textPercent()) + " %");
}

void Setting::ChangeMotion() {
  Comfort* comfort = Comfort::GetOrNull();
  if (!comfort) {
    Log::Error("Setting: no motion setting to change");
    return;
  }
  comfort->SetReducedMotion(!comfort->reducedMotion());
  comfort->StoreMotion();
  if (motionButton) OffMark(motionButton).SetActive(!comfort->reducedMotion());
  Log::Info(std::string("Setting: reduced motion ") + (comfort->reducedMotion() ? "on" : "off"));
}

GameData& Setting::Data() {
  // A scene binding may call a handler before the panel's first frame.
  if (!_gameData) _gameData = GameManager::gmInstence->gameData;
  return *_gameData;
}

// Only 0 and 1 are flipped; another value leaves mark and music alone, though the record is still
// saved.
void Setting::ChangeMusicPicture() {
  GameData& data = Data();
  if (data.music == 1) {
    // The mark is reached before the value changes, so a toggle without one throws with the record
    // untouched.
    OffMark(musicButton).SetActive(false);
    data.music = 0;
    if (AudioSource* player = MusicPlayer()) player->Play();
  } else if (data.music == 0) {
    OffMark(musicButton).SetActive(true);
    data.music = 1;
    if (AudioSource* player = MusicPlayer()) player->Pause();
  }
  GameManager::gmInstence->SaveData();
}

void Setting::ChangeSoundPicture() {
  GameData& data = Data();
  if (data.sound == 1) {
    OffMark(soundButton).SetActive(false);
    if (AudioSource* player = SoundPlayer()) player->Play();
    data.sound = 0;
  } else if (data.sound == 0) {
    OffMark(soundButton).SetActive(true);
    // An effect is stopped outright, whereas the music toggle pauses its player.
    if (AudioSource* player = SoundPlayer()) player->Stop();
    data.sound = 1;
  }
  GameManager::gmInstence->SaveData();
}

}  // namespace bistrova
