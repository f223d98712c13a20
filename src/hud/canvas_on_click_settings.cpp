// The HUD's part of the settings panel: opening it and the language switch.
#include "hud/canvas_on_click.h"
#include "hud/hud_lookup.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/localization.h"

namespace bistrova {

// Steps the language index, wrapping at both ends, then applies it to the label and the
// localization before storing it in the saved game data. A direction other than 0 or 1 keeps the
// index but still reapplies and saves the current language.
void CanvasOnClick::SetLanguage(int direction) {
  if (SoundManager* s = hud::Sounds("language button")) s->PlayPointSound();
  const int count = static_cast<int>(language.size());
  // Adding count before the remainder keeps the index from going negative: from 0 it becomes (0 +
  // 3 - 1) % 3 = 2, the last language.
  if (direction == 0)
    languageSetNum = (languageSetNum + count - 1) % count;
  else if (direction == 1)
    languageSetNum = (languageSetNum + 1) % count;
  const auto index = static_cast<size_t>(languageSetNum);
  setLanguageText->text = LanguageTitle(index);
  Localization::Get().SetLanguage(language.at(index));
  GameManager& director = hud::Director();
  GameData& data = *director.gameData;
  data.isSetLanguage = true;
  data.setLanguageNum = languageSetNum;
  director.SaveData();
}

// Only index 0 has a second spelling, and without a Localization object the plain name is
// returned. An index past the table throws from at().
const std::string& CanvasOnClick::LanguageTitle(size_t index) const {
  static const std::string kTraditional = "繁體中文";
  const Localization* localization = Localization::GetOrNull();
  if (index == 0 && localization && localization->traditionalChinese()) return kTraditional;
  return languageTxet.at(index);
}

// Opening is refused while an order is starting, but closing always goes through.
void CanvasOnClick::OpenCloseSetting(bool isOpen) {
  if (isOpen && IsStarting("the settings")) return;
  if (SoundManager* s = hud::Sounds("settings button")) s->PlayPointSound();
  hud::Child(*gameObject(), "SetPanel").SetActive(isOpen);
}

void CanvasOnClick::PlaySound() {
  if (SoundManager* s = hud::Sounds("day panel")) s->PlayShopGetSound();
}

}  // namespace bistrova
