#pragma once
// The game scene on a device prepared with coins and preference keys, with the skin shop
// open, its pieces by name and taps on them through the engine's input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/game_session.h"
#include "core/game_data.h"
#include "core/save_format.h"
#include "order/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/widgets.h"
#include "skins/skin_controller.h"

namespace bistrova::skin_tests {

namespace fs = std::filesystem;

// Counts how often its object is switched on, and remembers which item each time.
class ShowCounter : public Behaviour {
 public:
  ShowCounter(std::vector<int>* log, int item) : log_(log), item_(item) {}
  void OnEnable() override { log_->push_back(item_); }

 private:
  std::vector<int>* log_;
  int item_;
};

class SkinShopTest : public ::testing::Test {
 public:
  SkinShopTest() {
    static std::atomic<int> counter{0};
    root_ =
        fs::temp_directory_path() / ("bistrova-skins-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    Log::SetStderr(false);
  }
  ~SkinShopTest() override {
    session_.reset();
    Log::SetStderr(true);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path data() const { return root_ / "data"; }
  fs::path saveFile() const { return data() / "game_SaveData" / "Bistrova.text"; }

  // Starts "Game" on a device that has played before and holds coins, with the given
  // preference keys; without coins, on a device that never ran the game.
  void Start(std::optional<int> coins, const std::function<void(Prefs&)>& keys = {}) {
    SessionOptions o;
    o.dataDir = data();
    o.locale = "en_US";
    o.loadFirstScene = false;
    session_ = std::make_unique<GameSession>(o);
    Engine& e = session_->engine();
    if (coins) {
      e.prefs().SetInt("newIn", 1);
      GameData record = GameData::Packaged();
      record.coinNum = *coins;
      fs::create_directories(saveFile().parent_path());
      std::ofstream(saveFile(), std::ios::binary) << save_format::Serialize(record);
    }
    if (keys) keys(e.prefs());
    e.scenes().LoadScene(1);
    e.Step(0.0f);
    ASSERT_TRUE(session_->RunUntil([] { return SkinController::instence && SkinController::instence->started(); }, 5));
  }

  // Loads "Game" again, as after a settled order, and waits for the new shop.
  void Reload() {
    Ref<SkinController> old = SkinController::instence;
    engine().scenes().LoadScene("Game");
    ASSERT_TRUE(
        session_->RunUntil([&] { return !old && SkinController::instence && SkinController::instence->started(); }, 5));
  }

  Engine& engine() { return session_->engine(); }
  GameSession& session() { return *session_; }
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
    session_->Step();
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

  std::optional<GameData> ReadSave() const {
    std::ifstream in(saveFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    GameData d;
    if (!save_format::Read(bytes, d).ok) return std::nullopt;
    return d;
  }
  std::optional<int> SavedCoins() const {
    auto d = ReadSave();
    return d ? std::optional<int>(d->coinNum) : std::nullopt;
  }

  static std::function<void(Prefs&)> Page(const std::string& json) {
    return [json](Prefs& p) { p.SetString("Plane_0", json); };
  }

 private:
  fs::path root_;
  std::unique_ptr<GameSession> session_;
  std::vector<int> bling_;
};

}  // namespace bistrova::skin_tests
