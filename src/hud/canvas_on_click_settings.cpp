// The HUD's part of the settings panel: opening it and the language switch.
#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/localization.h"

namespace bistrova {

void CanvasOnClick::SetLanguage(int direction) {
  SoundManager::SoundInhere->PlayPointSound();
  const int count = static_cast<int>(language.size());
  if (direction == 0)
    languageSetNum = (languageSetNum + count - 1) % count;
  else if (direction == 1)
    languageSetNum = (languageSetNum + 1) % count;
  const auto index = static_cast<size_t>(languageSetNum);
  setLanguageText->text = languageTxet.at(index);
  Localization::Get().SetLanguage(language.at(index));
  GameData& data = *GameManager::gmInstence->gameData;
  data.isSetLanguage = true;
  data.setLanguageNum = languageSetNum;
  GameManager::gmInstence->SaveData();
}

void CanvasOnClick::OpenCloseSetting(bool isOpen) {
  SoundManager::SoundInhere->PlayPointSound();
  GameObject* panel = gameObject()->Find("SetPanel");
  if (!panel) throw MissingReferenceError("CanvasOnClick: the interface has no \"SetPanel\"");
  panel->SetActive(isOpen);
}

void CanvasOnClick::PlaySound() { SoundManager::SoundInhere->PlayShopGetSound(); }

}  // namespace bistrova
