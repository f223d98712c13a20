#pragma once
// The game scene on a device prepared with coins and preference keys, with the skin shop
// open, its pieces by name and taps on them through the engine's input.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "order/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"
#include "skins/skin_controller.h"
#include "support/game_session_test.h"

namespace bistrova::skin_tests {

// Counts how often its object is switched on, and remembers which item each time.
class ShowCounter : public Behaviour {
 public:
  ShowCounter(std::vector<int>* log, int item) : log_(log), item_(item) {}
  void OnEnable() override { log_->push_back(item_); }

 private:
  std::vector<int>* log_;
  int item_;
};

class SkinShopTest : public testing_support::GameSessionTest {
 public:
  // Starts "Game" on a device that has played before and holds coins, with the given
  // preference keys; without coins, on a device that never ran the game.
  void Start(std::optional<int> coins, const std::function<void(Prefs&)>& keys = {}) {
    Boot(
        Options(),
        [&](Engine& e) {
          if (coins) {
            e.prefs().SetInt("newIn", 1);
            GameData record = GameData::Packaged();
            record.coinNum = *coins;
            WriteSave(record);
          }
          if (keys) keys(e.prefs());
        },
        1);
    ASSERT_TRUE(session().RunUntil([] { return SkinController::instence && SkinController::instence->started(); }, 5));
  }

  // Loads "Game" again, as after a settled order, and waits for the new shop.
  void Reload() {
    Ref<SkinController> old = SkinController::instence;
    engine().scenes().LoadScene("Game");
    ASSERT_TRUE(
        session().RunUntil([&] { return !old && SkinController::instence && SkinController::instence->started(); }, 5));
  }

  SkinController& shop() { return *SkinController::instence; }
  Prefs& prefs() { return engine().prefs(); }
  int coins() { return GameManager::gmInstence->gameData->coinNum; }

  GameObject* Panel() { return shop().gameObject()->Find("Plane"); }
  GameObject* At(const std::string& path) {
    GameObject* o = Panel()->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  GameObject* Item(int i) { return At("GameObject/SkinScrollView/Content/Random")->GetChild(i); }
  GameObject* Marker(int i) { return Item(i)->Find("UnLock/Pick/Pick1"); }
  Toggle* ToggleOf(int i) { return Item(i)->Find("UnLock")->GetComponent<Toggle>(); }
  GameObject* Look(int id) { return shop().skinPlane->GetChild(id); }
  Button& UnlockButton() { return *shop()._planeUnLockBtn; }
  GameObject* Mask() { return At("GameObject/Mask"); }

  bool Unlocked(int i) {
    const bool open = Item(i)->Find("UnLock")->activeSelf();
    EXPECT_NE(open, Item(i)->Find("Lock")->activeSelf()) << "item " << i << " shows both or neither state";
    return open;
  }
  std::vector<int> ShownUnlocked() {
    std::vector<int> out;
    for (int i = 0; i < SkinController::kItemsPerPage; ++i)
      if (Unlocked(i)) out.push_back(i);
    return out;
  }
  std::vector<int> ActiveLooks() {
    std::vector<int> out;
    for (int i = 0; i < shop().skinPlane->childCount(); ++i)
      if (Look(i)->activeSelf()) out.push_back(i);
    return out;
  }
  std::vector<int> ActiveMarkers() {
    std::vector<int> out;
    for (int i = 0; i < SkinController::kItemsPerPage; ++i)
      if (Marker(i)->activeSelf()) out.push_back(i);
    return out;
  }

  // Opens the panel as the main screen's shop button does.
  void OpenShop() {
    Panel()->SetActive(true);
    session().Step();
  }
  void TapOn(GameObject* o) {
    const Vec3 p = o->position();
    Tap(engine(), {p.x, p.y});
  }
  void TapUnlock() { TapOn(UnlockButton().gameObject()); }

  // Every switch-on of the items' highlights, by item, from now on.
  std::vector<int>* WatchBling() {
    for (int i = 0; i < SkinController::kItemsPerPage; ++i)
      Item(i)->FindChild("Bling")->AddComponent<ShowCounter>(&bling_, i);
    return &bling_;
  }

  std::optional<int> SavedCoins() const {
    auto d = ReadSave();
    return d ? std::optional<int>(d->coinNum) : std::nullopt;
  }

  static std::function<void(Prefs&)> Page(const std::string& json) {
    return [json](Prefs& p) { p.SetString("Plane_0", json); };
  }

 private:
  std::vector<int> bling_;
};

}  // namespace bistrova::skin_tests
