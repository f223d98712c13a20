#pragma once
// Stage one in the real game: booted the way a device boots it, the start button pressed,
// ingredients dragged out of the list onto the dishes with a finger, all on the virtual
// clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/foods_type.h"
#include "support/boot_support.h"
#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/drag_food.h"
#include "order/food_type.h"
#include "order/model.h"
#include "order/on_drag_model.h"
#include "order/part_one_basket.h"
#include "order/plate_page.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/wall_clock.h"
#include "support/save_test_support.h"

namespace bistrova::testing_support {

class StageOneTest : public BootTest {
 public:
  static constexpr float kFrame = GameSession::kFrame;

  // A player who has served orders before (no tutorial), with an order of `dishes`.
  void PlayOrderOf(int dishes) {
    GameData saved = FirstRunRecord();
    saved.orderCount = 3;
    saved.levelNum = 1;
    const uint64_t seed = SeedFor(dishes, saved);
    ASSERT_NE(seed, 0u) << "no seed gives " << dishes << " dishes";
    Start(saved, seed);
  }
  GameManager& gm() { return *GameManager::gmInstence; }
  CanvasOnClick& hud() { return *CanvasOnClick::instence; }
  GameData& record() { return *gm().gameData; }
  GameObject& Dish(int i) { return *gm().plate->GetChild(i); }
  GameObject& Label(int i) { return *Dish(i).GetChild(0); }
  PartOneBasket& Basket(int i) { return *Dish(i).GetComponent<PartOneBasket>(); }
  int Dishes() { return gm().plate->childCount(); }
  // The ingredient on a dish, or null.
  GameObject* Placed(int i) { return Dish(i).GetChild(3); }
  bool Mark(int i, std::string_view name) { return Label(i).FindChild(name)->activeSelf(); }
  FoodsType Asked(int i) { return static_cast<FoodsType>(record().foodCountNum.at(static_cast<size_t>(i))); }
  // An ingredient on the first page that the order does not ask for.
  FoodsType NotAsked() {
    for (int f = 0; f < 9; ++f)
      if (std::find(record().foodCountNum.begin(), record().foodCountNum.end(), f) == record().foodCountNum.end())
        return static_cast<FoodsType>(f);
    return FoodsType::tomato;
  }
  GameObject& Canvas() { return *hud().plateCanvas; }
  PlatePage& Paging() { return *Canvas().GetComponent<PlatePage>(); }
  GameObject& Holder() { return *gm().parentTransform; }
  GameObject& NextButton() { return *hud().gameObject()->Find("StepPanel/Next"); }

  Vec2 ScreenOf(const GameObject& world) {
    const Vec3 s = Camera::main()->WorldToScreenPoint(world.position());
    return {s.x, s.y};
  }
  Vec2 DishPoint(int i) { return ScreenOf(Dish(i)); }
  Vec2 UiPoint(const GameObject& element) {
    EventSystem::UpdateCanvases(engine());
    const Vec3 p = element.position();
    return {p.x, p.y};
  }
  void Press(const GameObject& element) { Tap(engine(), UiPoint(element)); }
  // Pages the list with its arrows until the ingredient's page shows; its entry.
  GameObject& Entry(FoodsType food) {
    const int page = static_cast<int>(food) / 9;
    for (int i = 0; i < 3 && Paging().pageNum != page; ++i) Press(*Canvas().Find("Image/Right"));
    EXPECT_EQ(Paging().pageNum, page);
    GameObject* viewport = Canvas().Find("Image/FoodList/Viewport");
    return *viewport->GetChild(page)->FindChild(FoodsTypeName(food));
  }

  // A finger drags the ingredient out of the list to a screen point and holds it there;
  // the model the drag made (null if none).
  // Drags the entry out until the model is carried over `to`: the finger goes that far below
  // it, as a player's would.
  GameObject* DragOutTo(FoodsType food, Vec2 carriedTo, int steps = 24) {
    const Vec2 lift{0, OnDragModel::LiftPixels()};
    const Vec2 from = UiPoint(Entry(food));
    const Vec2 to = carriedTo - lift;
    const int before = Holder().childCount();
    finger_ = std::make_unique<ScriptedPointer>(engine());
    finger_->Press(from);
    dragStart_ = from + (to - from) / static_cast<float>(steps) + lift;
    for (int i = 1; i <= steps; ++i)
      finger_->MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    finger_->MoveTo(to);
    return Holder().childCount() > before ? Holder().GetChild(Holder().childCount() - 1) : nullptr;
  }
  void LetGo() { finger_->Release(); }
  // Drags the ingredient onto the dish and lets go; runs until the dish has taken it
  // (false if it has not within a second).
  bool Place(FoodsType food, int dish) {
    const int children = Dish(dish).childCount();
    DragOutTo(food, DishPoint(dish));
    LetGo();
    return session().RunUntil([&] { return Dish(dish).childCount() > children; }, 1.0f);
  }
  // Where the model was carried when it came out of the list (the finger was below it).
  Vec2 dragStart() const { return dragStart_; }

  long Plays(const AudioClipPtr& clip) {
    const auto plays = engine().GetModule<AudioModule>()->recording()->Plays();
    return std::count_if(plays.begin(), plays.end(), [&](const AudioCall& c) { return clip && c.clip == clip->name; });
  }
  SoundManager& sounds() { return *SoundManager::SoundInhere; }
  int Played(GameObject& effect) { return effect.GetComponent<ParticleSystem>()->playCount(); }
  bool HasDragFood(GameObject* o) { return o && o->GetComponent<DragFood>(); }

  void RunFor(float seconds) { session().RunFor(seconds); }
  void RunUntilTime(double t) {
    while (engine().time() < t - 1e-9) session().Step();
  }
  void ForgetSave() { std::filesystem::remove(saveFile()); }

  void TearDown() override {
    if (HasSession()) {
      EXPECT_EQ(engine().callbackErrors(), 0);
    }
  }

 private:
  bool HasSession() { return GameManager::gmInstence.get() != nullptr; }

  // Boots on the loading scene with this record saved, taps start and runs until the
  // ingredient list shows and the camera has reached stage one's station.
  void Start(const GameData& saved, uint64_t seed) {
    WriteSave(saved);
    SessionOptions o = Options();
    o.seed = seed;
    Boot(o, [](Engine&) { PlayerPrefs::SetInt("newIn", 1); });
    ASSERT_TRUE(session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 10));
    RunFor(2.1f);  // the main screen's entrance
    Press(*hud().gameObject()->Find("MenuPanel/StartBtn"));
    ASSERT_TRUE(session().RunUntil([this] { return hud().plateCanvas->activeInHierarchy(); }, 3));
    RunFor(1.0f);  // the camera settles over the plate
    const Vec3 station = engine().scenes().activeScene()->FindRoot("CamAngle")->GetChild(0)->localPosition();
    ASSERT_LT(Distance(Camera::main()->gameObject()->localPosition(), station), 1e-4f);
  }

  // The first seed whose order has this many dishes (remembered for the process).
  uint64_t SeedFor(int dishes, const GameData& saved) {
    static std::map<int, uint64_t> found;
    if (auto it = found.find(dishes); it != found.end()) return it->second;
    for (uint64_t seed = 1; seed < 200; ++seed) {
      WriteSave(saved);
      SessionOptions o = Options();
      o.seed = seed;
      Boot(o, [](Engine&) { PlayerPrefs::SetInt("newIn", 1); });
      if (!session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 10)) break;
      const int n = GameManager::gmInstence->gameData->plateNum;
      found.emplace(n, seed);
      if (n == dishes) return seed;
    }
    return 0;
  }

  ScopedFakeWallClock clock_{std::chrono::time_point_cast<WallClock::Ticks>(
      std::chrono::sys_days{std::chrono::year{2025} / std::chrono::March / 10} + std::chrono::hours{12})};
  std::unique_ptr<ScriptedPointer> finger_;
  Vec2 dragStart_;
};

}  // namespace bistrova::testing_support
