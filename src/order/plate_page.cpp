/*
 * Keeps a page number that wraps at both ends and shows the matching child of the list's viewport,
 * hiding its siblings.
 */
#include "order/plate_page.h"

#include <string>

#include "hud/sound_manager.h"
#include "platform/log.h"

namespace bistrova {

void PlatePage::Start() {
  contentView = gameObject()->Find("Image/FoodList/Viewport");
  if (!contentView) Log::Error("PlatePage: no \"Image/FoodList/Viewport\" under \"" + gameObject()->name + "\"");
}

// From page 2, next gives 0; from page 0, previous gives 2. The number changes even when no
// viewport was found; only the display is skipped then.
void PlatePage::SetPage(int direction) {
  if (SoundManager* sounds = SoundManager::SoundInhere.get())
    sounds->PlayPointSound();
  else
    Log::Error("PlatePage: no sound player; the page sound is skipped");
  if (direction == 1)
    pageNum = pageNum >= kPages - 1 ? 0 : pageNum + 1;
  else if (direction == 0)
    pageNum = pageNum <= 0 ? kPages - 1 : pageNum - 1;
  if (!contentView) return;
  // Hiding every page first means the previous one need not be remembered.
  for (int i = 0; i < contentView->childCount(); ++i) contentView->GetChild(i)->SetActive(false);
  if (GameObject* page = contentView->GetChild(pageNum))
    page->SetActive(true);
  else
    Log::Error("PlatePage: no page " + std::to_string(pageNum));
}

}  // namespace bistrova
