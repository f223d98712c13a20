/*
 * Sells upgrade levels of the placed items and keeps their looks, the total level and the reward
 * figures in line with what was bought. Each item's level is a preference under its name; the game
 * record holds the coins and the total, which CountBuildLevelNum rebuilds from those levels. A
 * purchase starts in ShowPriceOnClick, which sets the button, item index, level and price text
 * that UpgradeOnClick then uses. The children of upBuild and buildUi must stand in the same order,
 * since one index picks both an item and its button.
 */
#include "upgrades/build_manager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "upgrades/offline_time.h"
#include "upgrades/spread_buttons.h"
#include "core/coins.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "platform/ui/widgets.h"

namespace bistrova {

Ref<BuildManager> BuildManager::instence;

namespace {

// The whole text must be a number that fits an int: "500" gives 500, while "500 ", an empty text
// or an overflow gives nothing.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The price the bubble shows, which is what a purchase takes.
std::optional<int> ShownPrice(const Ref<Text>& priceText) {
  if (!priceText) return std::nullopt;
  return ParseInt(priceText->text);
}

// The bubble has to stay the button's first child, and the price text the bubble's first child.
GameObject* Bubble(GameObject& button) { return button.GetChild(0); }

}  // namespace

// ---------------------------------------------------------------- BuildPlus

void BuildPlus::LateUpdate() {
  Camera* camera = Camera::main();
  if (!camera) return;
  GameObject* self = gameObject();
  // Runs from the camera to the object, so the object's forward axis points away from the camera.
  // At practically the same spot there is no direction to look in, and the old rotation stays.
  const Vec3 view = self->position() - camera->gameObject()->position();
  if (view.SqrLength() > 1e-12f) self->SetRotation(Quat::LookRotation(view));
}

// ---------------------------------------------------------------- BuildManager

void BuildManager::Awake() {
  if (!instence) instence = this;
}

// The record must be fetched before BuildTimeRewardUiShow, which counts the levels into it.
void BuildManager::Start() {
  buildGameData = GameManager::gmInstence->gameData;
  GameObject* menu = GameObject::FindByName("MenuUI");
  coinAd = menu ? menu->Find("Coin/AdBtn") : nullptr;
  if (!coinAd) Log::Error("BuildManager: no coin advert button \"MenuUI/Coin/AdBtn\"; no coin hint");
  _mEventSystem = EventSystem::current();
  BuildTimeRewardUiShow();
  list.clear();
}

void BuildManager::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  GameObject* open = gameObject()->FindChild("BuildOpen");
  if (!open || !open->activeInHierarchy()) return;
  const Vec3 pointer = Input::mousePosition();
  list = GraphicRaycaster({pointer.x, pointer.y});
  // A press that meets nothing on the upgrade canvas closes the bubbles; one on a button or a
  // bubble leaves them to their click handlers.
  if (list.empty()) CloseBubbles();
}

std::vector<Ref<GameObject>> BuildManager::GraphicRaycaster(Vec2 pos) {
  std::vector<Ref<GameObject>> found;
  if (!_mEventSystem || !gra) return found;
  std::vector<RaycastResult> hits;
  _mEventSystem->RaycastAll(pos, hits);
  const GameObject* canvas = gra->gameObject();
  // The event system reports hits from other canvases too. Those are left out, so a press on
  // another canvas counts as a press outside.
  for (const RaycastResult& hit : hits)
    if (hit.gameObject == canvas || hit.gameObject->IsChildOf(canvas)) found.emplace_back(hit.gameObject);
  return found;
}

void BuildManager::CloseBubbles() {
  for (int i = 0; i < buildUi->childCount(); ++i) {
    GameObject* bubble = Bubble(*buildUi->GetChild(i));
    bubble->SetActive(false);
    // A bounce still running would otherwise grow it back.
    DOKill(bubble);
    // Zero is also the size from which ShowPriceOnClick lets the bubble bounce up to 1.
    DOScale(bubble, 0.0f, 0);
  }
}

// Levels run from 0, not built, to the number of child looks; level n is shown by child n - 1.
// With four looks a stored 7 reads as 4 and a stored -2 as 0. The preference itself is not
// changed.
int BuildManager::StoredLevel(const std::string& key, const GameObject& item) {
  const int stored = PlayerPrefs::GetInt(key, 0);
  const int maxLevel = item.childCount();
  if (stored < 0) {
    Log::Error("BuildManager: stored level " + std::to_string(stored) + " of " + key + " is not a level; not built");
    return 0;
  }
  if (stored > maxLevel) {
    Log::Error("BuildManager: stored level " + std::to_string(stored) + " of " + key + " is above its top level " +
               std::to_string(maxLevel) + "; shown at the top level");
    return maxLevel;
  }
  return stored;
}

void BuildManager::RaiseLevelsTo(int recorded) {
  // The save's total is the other record of what was bought: preferences that were lost or
  // read from an older generation must not take levels back (nor the idle income with them).
  int sum = 0;
  for (int i = 0; i < upBuild->childCount(); ++i) {
    const GameObject& item = *upBuild->GetChild(i);
    if (PlayerPrefs::HasKey(item.name)) sum += StoredLevel(item.name, item);
  }
  if (sum >= recorded) return;
  const int before = sum;
  for (int i = 0; i < upBuild->childCount() && sum < recorded; ++i) {
    const GameObject& item = *upBuild->GetChild(i);
    const int level = PlayerPrefs::HasKey(item.name) ? StoredLevel(item.name, item) : 0;
    // Each item takes as much of the shortfall as its looks allow. With four looks each, stored
    // levels 2, 1 and none against a recorded 8: the first goes to 4 (sum 5), the second to 4 (sum
    // 8), and the third is left alone.
    const int raised = std::min(item.childCount(), level + (recorded - sum));
    if (raised == level) continue;
    PlayerPrefs::SetInt(item.name, raised);
    sum += raised - level;
  }
  Log::Error("BuildManager: the stored item levels add up to " + std::to_string(before) +
             ", below the saved total build level " + std::to_string(recorded) + "; " + std::to_string(sum - before) +
             " levels given back to the first items");
}

// The order matters: the first table's free level is stored before the sum is compared, and
// RaiseLevelsTo needs the saved total before it is set to zero. Starting from zero lets this run
// again after each purchase without counting levels twice.
void BuildManager::CountBuildLevelNum() {
  if (!PlayerPrefs::HasKey("table0")) PlayerPrefs::SetInt("table0", 1);
  RaiseLevelsTo(buildGameData->buildAllLevelNum);
  buildGameData->buildAllLevelNum = 0;
  for (int i = 0; i < upBuild->childCount(); ++i) {
    GameObject& item = *upBuild->GetChild(i);
    const std::string& n = item.name;
    if (!PlayerPrefs::HasKey(n)) continue;
    const int a = StoredLevel(n, item);
    if (a == 0) continue;
    item.GetChild(a - 1)->SetActive(true);
    if (n.find("table") != std::string::npos) {
      if (GameObject* figure = allBuildHuman->FindChild(n))
        figure->SetActive(true);
      else
        Log::Error("BuildManager: no figure \"" + n + "\" under " + allBuildHuman->name);
    }
    buildGameData->buildAllLevelNum += a;
    // At the top level there is nothing left to buy, so the button goes.
    if (a == item.childCount())
      if (GameObject* button = buildUi->GetChild(i)) button->SetActive(false);
  }
}

void BuildManager::BuildTimeRewardUiShow() {
  CountBuildLevelNum();
  const int total = buildGameData->buildAllLevelNum;
  buildTimeUi->FindChild("levelNum")->GetComponent<Text>()->text = std::to_string(total);
  Log::Info("总等级" + std::to_string(total));
  // Two coins for each level: a total of 7 shows 14.
  rewardNum = 2 * total;
  buildTimeUi->FindChild("levelCoin")->GetComponent<Text>()->text = std::to_string(rewardNum);
}

void BuildManager::ShowPriceOnClick() {
  CloseBubbles();
  GameObject* selected = EventSystem::currentSelectedGameObject();
  BuildType* tag = selected ? selected->GetComponent<BuildType>() : nullptr;
  if (!tag) {
    Log::Error("BuildManager: the selected object is not an upgrade button");
    return;
  }
  currentBtn = selected;
  Log::Info(selected->name);
  // Used as the preference key here and in UpgradeOnClick, so it must equal the item's name under
  // upBuild, the key CountBuildLevelNum reads back.
  buildName = std::string(BuildTypeName(tag->buildType));
  location = selected->GetSiblingIndex();
  currentLevel = StoredLevel(buildName, *upBuild->GetChild(location));
  Log::Info("该物品的目前等级" + std::to_string(currentLevel));

  GameObject* bubble = Bubble(*selected);
  buildCoinText = bubble->GetChild(0)->GetComponent<Text>();
  buildCoinText->text = std::to_string(Price(currentLevel));
  bubble->SetActive(true);
  DOScale(bubble, 1.0f, 0.5f).SetEase(Ease::OutBounce);
  // Read back from the text just written, so the button's state and the later purchase go by the
  // same figure.
  const std::optional<int> price = ShownPrice(buildCoinText);
  bubble->GetComponent<Button>()->SetInteractable(price && buildGameData->coinNum >= *price);
  Log::Info("判断钱");
  AdMove();
}

void BuildManager::UpgradeOnClick() {
  // Everything is checked before the coins are taken, so a purchase never half happens.
  if (!currentBtn) {
    Log::Error("BuildManager: no upgrade button was opened; nothing bought");
    return;
  }
  GameObject* item = upBuild->GetChild(location);
  // The index is the current level itself: from level 2 the next look is child 2, which shows
  // level 3. No such child means the item is at its top.
  GameObject* next = item ? item->GetChild(currentLevel) : nullptr;
  if (!next) {
    Log::Error("BuildManager: " + buildName + " has no level " + std::to_string(currentLevel + 1) + " to buy");
    return;
  }
  const std::optional<int> price = ShownPrice(buildCoinText);
  if (!price) {
    Log::Error("BuildManager: the price bubble shows no price; nothing bought");
    return;
  }

  // The last check and the payment in one: a refusal here has changed nothing yet.
  if (!Coins::Spend(*buildGameData, *price)) {
    Log::Error("BuildManager: too few coins for " + buildName + "; nothing bought");
    return;
  }

  for (int i = 0; i < item->childCount(); ++i) item->GetChild(i)->SetActive(false);
  next->SetActive(true);

  const Prefab* effect = Resources::LoadPrefab("BuildEffect");
  GameObject* copy = effect ? Instantiate(*effect, next) : nullptr;
  if (SoundManager* sound = SoundManager::SoundInhere.get()) sound->PlayBuildSound();
  if (copy) copy->SetLocalPosition({0, 2.8f, 0});

  Bubble(*currentBtn)->SetActive(false);
  ++currentLevel;
  // Must be stored before the recount below, which reads levels from the preferences. The income
  // ticker and the save come after it, so both meet the new total.
  PlayerPrefs::SetInt(buildName, currentLevel);
  Log::Info("物品名字：" + buildName + "记录等级：" + std::to_string(currentLevel));

  BuildTimeRewardUiShow();
  if (OnHookIncome* income = OnHookIncome::instence.get())
    income->SetTimeCountNum();
  else
    Log::Error("BuildManager: no idle-income ticker to take the new total build level");
  if (GameManager* director = GameManager::gmInstence.get())
    director->SaveData();
  else
    Log::Error("BuildManager: no director to save the purchase");

  if (item->childCount() == currentLevel)
    currentBtn->SetActive(false);
  else if (auto* spread = buildUi->GetComponent<SpreadButtons>())
    spread->Reveal(location);  // the new look shows before its button comes back over it
}

void BuildManager::AdMove() {
  // Without a bubble opened in this scene there is no price to compare: the caller (the
  // skin shop) asks only when the player is short of coins, so the hint plays.
  const std::optional<int> price = ShownPrice(buildCoinText);
  if (price && buildGameData->coinNum >= *price) return;
  if (!coinAd) return;

  Ref<GameObject> button = coinAd;
  Ref<GameObject> finger = coinAd->FindChild("finger");
  if (finger) {
    finger->SetActive(true);
    if (auto* animator = finger->GetComponent<Animator>()) animator->SetTrigger("AdClick");
  } else {
    Log::Error("BuildManager: the coin advert button has no \"finger\"");
  }
  // Four loops of half a second make two seconds of pulsing, after which the finger goes and the
  // button eases back to its normal size. Both objects are checked again because the callback runs
  // long after this method has returned.
  DOScale(button.get(), 1.2f, 0.5f).SetEase(Ease::Linear).SetLoops(4, LoopType::Restart).OnComplete([button, finger] {
    if (finger) finger->SetActive(false);
    if (button) DOScale(button.get(), 1.0f, 0.5f).SetEase(Ease::Linear);
  });
}

}  // namespace bistrova
