/*
 * Runs the skin shop: it restores the unlocked items and the selected skin, sells a random unlock
 * and switches the worn look. Start reads each page's list from the preferences into planeData,
 * which from then on decides what is locked; SaveUnlockSkin changes a list and writes it back in
 * one step. UnlockSkin is a coroutine that draws and stores the prize, takes the coins, and then
 * plays the show under the input mask until ShowUnlockSkin lifts it. The coin count lives in the
 * game record, and a listener on Coins::Changed() keeps the figure and the button in step until
 * OnDestroy removes it.
 */
#include "skins/skin_controller.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "upgrades/build_manager.h"
#include "core/base_utils.h"
#include "core/coins.h"
#include "core/game_data.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace bistrova {

int SaveData::finalPick = 0;
Ref<SkinController> SkinController::instence;

namespace {

constexpr const char* kFinalPickKey = "FinalPick";

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The record is the director's; without one (a shop on its own) it is the same shared record.
GameData& Record() {
  if (GameManager* gm = GameManager::gmInstence.get(); gm && gm->gameData) return *gm->gameData;
  return GameData::Shared();
}

void SaveRecord() {
  if (GameManager* gm = GameManager::gmInstence.get()) {
    gm->SaveData();
    return;
  }
  BaseUtils::SaveGameData(GameData::Shared());
}

SoundManager* Sounds() { return SoundManager::SoundInhere.get(); }

void SetActive(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Keeps a damaged preference from flooding the log: up to 80 bytes pass whole, longer text is cut
// to 80 and gets three dots.
std::string Shorten(const std::string& text) {
  constexpr size_t kMax = 80;
  return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

}  // namespace

// ---------------------------------------------------------------- SkinData

std::string SkinData::ToJson() const {
  nlohmann::json j = nlohmann::json::object();
  j["unLockData"] = unLockData;
  return j.dump();
}

bool SkinData::TryFromJson(const std::string& json, SkinData& out) {
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
  // turns into false.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // The list is built in a local page and moved to out only at the end, so a failure halfway
  // leaves out as it was. A stored [0,0,12] succeeds and gives just item 0.
  SkinData page;
  if (auto it = j.find("unLockData"); it != j.end()) {
    if (!it->is_array()) return false;
    for (const nlohmann::json& v : *it) {
      if (!v.is_number_integer()) return false;
      // Read as 64 bits before the range check: narrowed to int first, 4294967299 could wrap round
      // to 3 and pass as a real item.
      const int64_t item = v.get<int64_t>();
      if (item < 0 || item >= SkinController::kItemsPerPage) {
        Log::Error("SkinData: dropping item " + std::to_string(item) + " of a stored page: no such item");
        continue;
      }
      if (Contains(page.unLockData, static_cast<int>(item))) {
        Log::Error("SkinData: dropping item " + std::to_string(item) + " listed twice in a stored page");
        continue;
      }
      page.unLockData.push_back(static_cast<int>(item));
    }
  }
  out = std::move(page);
  return true;
}

SkinData SkinData::FromJson(const std::string& json) {
  SkinData page;
  if (!TryFromJson(json, page)) Log::Error("SkinData: not a skin page, read as empty: " + Shorten(json));
  return page;
}

// ---------------------------------------------------------------- SaveData

void SaveData::GetCurSkin() { finalPick = PlayerPrefs::GetInt(kFinalPickKey, 0); }

void SaveData::SetNewData(int NewPick) {
  finalPick = NewPick;
  PlayerPrefs::SetInt(kFinalPickKey, NewPick);
}

// ---------------------------------------------------------------- SkinController

std::string SkinController::PageKey(int page) { return "Plane_" + std::to_string(page); }

// The selection is loaded here because Start reads finalPick to show the worn skin.
void SkinController::Awake() {
  SaveData::GetCurSkin();
  instence = this;
}

void SkinController::Start() {
  GameObject* self = gameObject();
  _drawMask = self->Find("Plane/GameObject/Mask");
  if (!_drawMask) Log::Error("SkinController: no \"Plane/GameObject/Mask\"; unlocks will not block input");
  GameObject* list = self->Find("Plane/GameObject/SkinScrollView");
  _curRect = list ? list->GetComponent<ScrollRect>() : nullptr;
  if (!_curRect || !_curRect->content)
    Log::Error("SkinController: no skin list at \"Plane/GameObject/SkinScrollView\"");

  if (_planeUnLockBtn) {
    Ref<SkinController> me = this;
    _planeUnLockBtn->onClick.AddListener([me] {
      if (me) me->StartCoroutine(me->UnlockSkin());
    });
  } else {
    Log::Error("SkinController: no unlock button");
  }

  // One entry for each child of the list's content, so an index into planeData is also the child
  // index that Page() uses. Without a list there are no pages and the loop below never touches
  // planeData[0].
  const int pages = _curRect && _curRect->content ? _curRect->content->childCount() : 0;
  planeData.assign(static_cast<size_t>(pages), SkinData{});
  RefreshCoinButton();
  // Coins also change outside the shop (upgrades, rewards): the figure and the button follow.
  ShowCoins(Record().coinNum);
  Ref<SkinController> shop = this;
  coinListener_ = Coins::Changed().AddListener([shop](int held) {
    if (!shop) return;
    shop->ShowCoins(held);
    shop->RefreshCoinButton();
  });

  for (int p = 0; p < pages; ++p) {
    const std::string key = PageKey(p);
    // A page never stored gets the default page as text, so it goes through the same parsing and
    // checks as a stored one.
    const std::string text = PlayerPrefs::GetString(key, defaultSkinData.ToJson());
    SkinData& page = planeData[static_cast<size_t>(p)];
    if (!SkinData::TryFromJson(text, page)) {
      Log::Error("SkinController: the stored " + key + " is not a skin page (" + Shorten(text) +
                 "); using the default page");
      page = defaultSkinData;
    }
    // Item 0 of the first page is free; it is stored with the page's next unlock.
    if (planeData[0].unLockData.empty()) planeData[0].unLockData.push_back(0);
    // For page 0 this reference already includes the free item added above, so that item is shown
    // as unlocked too.
    for (int i : page.unLockData) {
      GameObject* item = Item(p, i);
      if (!item) {
        Log::Error("SkinController: page " + std::to_string(p) + " has no item " + std::to_string(i));
        continue;
      }
      SetActive(item->FindChild("Lock"), false);
      SetActive(item->FindChild("UnLock"), true);
    }
  }

  // Comes after RefreshCoinButton, which looks at coins alone and may just have enabled the
  // button. Once isAllUnlock is set, later coin changes no longer touch the button.
  if (PageFull(nowIndex)) {
    isAllUnlock = true;
    SetUnlockInteractable(false);
  }

  const int pick = SaveData::finalPick;
  GameObject* picked = RandomPage() ? RandomPage()->GetChild(pick) : nullptr;
  if (GameObject* unlock = picked ? picked->FindChild("UnLock") : nullptr) {
    if (auto* toggle = unlock->GetComponent<Toggle>()) toggle->SetIsOn(true);
    SetActive(unlock->Find("Pick/Pick1"), true);
  } else {
    Log::Error("SkinController: the shop has no item for the selected skin " + std::to_string(pick));
  }
  if (GameObject* look = skinPlane ? skinPlane->GetChild(pick) : nullptr)
    look->SetActive(true);
  else
    Log::Error("SkinController: no appearance for the selected skin " + std::to_string(pick));
}

void SkinController::OnDestroy() { Coins::Changed().RemoveListener(coinListener_); }

void SkinController::ShowCoins(int held) {
  if (coinNum) coinNum->text = std::to_string(held);
}

// Exactly 3000 coins are enough; 2999 leave the button off. A finished page returns first, so
// coins earned later cannot switch it on again.
void SkinController::RefreshCoinButton() {
  if (isAllUnlock) return;
  money = Record().coinNum;
  SetUnlockInteractable(money >= kUnlockPrice);
}

// Each call clears the pick marks of the whole page, whichever way the toggle went. Switching off
// ends there; switching on also swaps the worn look, marks the new item and stores it.
void SkinController::SelectStairSkin(bool isOn) {
  if (PageFull(nowIndex)) {
    SetUnlockInteractable(false);
    isAllUnlock = true;
  }
  if (GameObject* page = RandomPage())
    for (int i = 0; i < kItemsPerPage; ++i)
      if (GameObject* item = page->GetChild(i)) SetActive(item->Find("UnLock/Pick/Pick1"), false);
  if (!isOn) return;

  // Must run before SetNewData, while finalPick still names the look that is being worn.
  if (GameObject* old = skinPlane ? skinPlane->GetChild(SaveData::finalPick) : nullptr; old && old->activeSelf())
    old->SetActive(false);
  GameObject* selected = EventSystem::currentSelectedGameObject();
  if (!selected) return;
  if (SoundManager* s = Sounds()) s->PlaySound(s->pointClip);
  SetActive(selected->Find("Pick/Pick1"), true);
  GameObject* item = selected->parent();
  if (!item) {
    Log::Error("SkinController: the switched toggle \"" + selected->name + "\" is not in a page");
    return;
  }
  // The selected object is the toggle inside an item, so the parent's place in its page counts.
  // Item 4 gives skin 4 while nowIndex is 0, and would give 13 if it were 1.
  const int id = item->GetSiblingIndex() + nowIndex * kItemsPerPage;
  SaveData::SetNewData(id);
  Log::Info(std::to_string(id));
  if (GameObject* look = skinPlane ? skinPlane->GetChild(id) : nullptr)
    look->SetActive(true);
  else
    Log::Error("SkinController: no appearance for skin " + std::to_string(id));
}

// Every refusal comes before the first wait and before any coins go. By the first co_await the
// prize and the payment are both recorded, and what follows is display.
Routine SkinController::UnlockSkin() {
  if (SoundManager* s = Sounds()) s->PlayCoinSound();
  GameData& record = Record();
  money = record.coinNum;
  if (money < kUnlockPrice) {
    if (BuildManager* build = BuildManager::instence.get()) build->AdMove();
    SetUnlockInteractable(false);
    co_return;
  }
  if (nowIndex < 0 || static_cast<size_t>(nowIndex) >= planeData.size()) {
    Log::Error("SkinController: no page " + std::to_string(nowIndex) + " to unlock in; nothing taken");
    co_return;
  }
  // Taken before the draw, so the prize is among the flashed items.
  std::vector<int> candidates;
  for (int i = 0; i < kItemsPerPage; ++i)
    if (!Contains(planeData[static_cast<size_t>(nowIndex)].unLockData, i)) candidates.push_back(i);
  if (candidates.empty()) {
    isAllUnlock = true;
    SetUnlockInteractable(false);
    co_return;
  }

  // The prize is stored before the coins that pay for it are taken: a kill between the two
  // writes leaves the skin won and the coins held, never the coins gone and no skin. It is
  // also stored before the show, so leaving mid-show loses only the show.
  const size_t held = planeData[static_cast<size_t>(nowIndex)].unLockData.size();
  UnLockNewSkin(nowIndex);
  if (planeData[static_cast<size_t>(nowIndex)].unLockData.size() == held) {
    Log::Error("SkinController: no skin could be drawn; nothing taken");
    co_return;
  }
  // The coroutine has not waited since it compared money with the price, so the balance checked
  // there is the one charged here.
  Coins::Spend(record, kUnlockPrice);
  money = record.coinNum;
  SaveRecord();
  RefreshCoinButton();
  // Stays on through all the waits below; ShowUnlockSkin takes it off at the end.
  SetActive(_drawMask.get(), true);

  // The count already includes the prize. Five unlocked items still get the flashes, six go
  // straight to the reveal. Below six there were at least five candidates, so RandomNumber has
  // another item to move to each time.
  if (planeData[static_cast<size_t>(nowIndex)].unLockData.size() < static_cast<size_t>(kShowBelowCount)) {
    for (int n = 0; n < 6; ++n) {
      RandomNumber(candidates);
      if (SoundManager* s = Sounds()) s->PlayRandomSound();
      SetBling(_random, true);
      co_await WaitForSeconds{kFlashSeconds};
      SetBling(_random, false);
    }
  }
  // The prize blinks three times, 0.1 s on and 0.1 s off, with the last pause doubled. With the
  // wait before it the reveal takes 0.8 s.
  co_await WaitForSeconds{kRevealSeconds};
  for (int n = 0; n < 3; ++n) {
    if (SoundManager* s = Sounds()) s->PlayShopGetSound();
    SetBling(_unLockRandom, true);
    co_await WaitForSeconds{kRevealSeconds};
    SetBling(_unLockRandom, false);
    co_await WaitForSeconds{n < 2 ? kRevealSeconds : 2 * kRevealSeconds};
  }
  ShowUnlockSkin(nowIndex, _unLockRandom);
}

// The true set here is provisional: RefreshCoinButton then decides by the coins held. For a full
// page isAllUnlock is set first, so that call returns early and the button stays off.
void SkinController::RefreshList() {
  if (!PageFull(nowIndex)) {
    SetUnlockInteractable(true);
  } else {
    isAllUnlock = true;
    SetUnlockInteractable(false);
  }
  RefreshCoinButton();
}

void SkinController::ShowUnlockSkin(int index, int target) {
  if (GameObject* item = Item(index, target)) {
    SetActive(item->FindChild("Lock"), false);
    SetActive(item->FindChild("UnLock"), true);
  } else {
    Log::Error("SkinController: page " + std::to_string(index) + " has no item " + std::to_string(target));
  }
  // Done even when the item was not found, or the mask would stay on after the show.
  SetActive(_drawMask.get(), false);
  RefreshList();
}

void SkinController::UnLockNewSkin(int unLockList) {
  if (unLockList < 0 || static_cast<size_t>(unLockList) >= planeData.size()) return;
  const int item = RandomResult(planeData[static_cast<size_t>(unLockList)].unLockData);
  if (item < 0) return;
  SaveUnlockSkin(unLockList, item);
}

int SkinController::RandomResult(const std::vector<int>& list) {
  bool anyLocked = false;
  for (int i = 0; i < kItemsPerPage && !anyLocked; ++i) anyLocked = !Contains(list, i);
  if (!anyLocked) {
    // Drawing from a full page would never end.
    Log::Error("SkinController: every item of the page is unlocked; nothing to draw");
    return -1;
  }
  // Draws again until a locked item comes up, which the check above guarantees can happen. With
  // items 0 to 7 unlocked only an 8 ends the loop. _unLockRandom keeps the result for UnlockSkin's
  // reveal, and a full page leaves it unchanged.
  int item = RandomRange(0, kItemsPerPage);
  while (Contains(list, item)) item = RandomRange(0, kItemsPerPage);
  _unLockRandom = item;
  return item;
}

// Writes the page's whole list, not just the new item, so a free item 0 held only in memory is
// stored here as well. The caller must pass an item not yet in the list, since PageFull goes by
// its length.
void SkinController::SaveUnlockSkin(int index, int result) {
  if (index < 0 || static_cast<size_t>(index) >= planeData.size()) return;
  SkinData& page = planeData[static_cast<size_t>(index)];
  page.unLockData.push_back(result);
  PlayerPrefs::SetString(PageKey(index), page.ToJson());
}

// Picks an item other than the last one flashed, so the light visibly moves: from 1, 4 and 7 after
// a 4 it gives 1 or 7. An empty list also counts as "nothing else" and returns before it is
// indexed.
int SkinController::RandomNumber(const std::vector<int>& list) {
  if (std::none_of(list.begin(), list.end(), [this](int v) { return v != _random; })) {
    // No other item to flash; drawing would never end.
    Log::Error("SkinController: nothing else to flash");
    return _random;
  }
  int value = list[static_cast<size_t>(RandomRange(0, static_cast<int>(list.size())))];
  while (value == _random) value = list[static_cast<size_t>(RandomRange(0, static_cast<int>(list.size())))];
  _random = value;
  return value;
}

// ---------------------------------------------------------------- helpers

GameObject* SkinController::Page(int page) const {
  GameObject* content = _curRect ? _curRect->content.get() : nullptr;
  return content ? content->GetChild(page) : nullptr;
}

// Found by name, while Page() goes by position; the selection marks are looked up here.
GameObject* SkinController::RandomPage() const {
  GameObject* content = _curRect ? _curRect->content.get() : nullptr;
  return content ? content->FindChild("Random") : nullptr;
}

GameObject* SkinController::Item(int page, int item) const {
  GameObject* p = Page(page);
  return p ? p->GetChild(item) : nullptr;
}

// A page index outside planeData counts as not full, so callers may ask before the pages are
// loaded.
bool SkinController::PageFull(int page) const {
  return page >= 0 && static_cast<size_t>(page) < planeData.size() &&
         planeData[static_cast<size_t>(page)].unLockData.size() >= static_cast<size_t>(kItemsPerPage);
}

void SkinController::SetBling(int item, bool on) {
  GameObject* o = Item(nowIndex, item);
  SetActive(o ? o->FindChild("Bling") : nullptr, on);
}

void SkinController::SetUnlockInteractable(bool on) {
  if (_planeUnLockBtn) _planeUnLockBtn->SetInteractable(on);
}

}  // namespace bistrova
