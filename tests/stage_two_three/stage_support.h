#pragma once
// An order in the real "Game" scene played through the engine's input: the start button,
// ingredients dragged from the list onto the dishes, then onto the chopping board, the
// Next button and the knife slider.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/foods_type.h"
#include "support/boot_support.h"
#include "hud/canvas_on_click.h"
#include "order/part_three_slider.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace bistrova::testing_support {

class StageTest : public BootTest {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // A returning player on day `day` (so no tutorial unless firstDay), on the first seed
  // whose order has `dishes` dishes; up to the director's first frame.
  void BeginOrder(int dishes, int day = 1, bool firstDay = false, uint64_t firstSeed = 1) {
    for (uint64_t seed = firstSeed; seed < firstSeed + 200; ++seed) {
      GameData saved = GameData::Packaged();
      saved.orderCount = firstDay ? 0 : 1;
      saved.levelNum = day;
      WriteSave(saved);
      SessionOptions o = Options();
      o.seed = seed;
      Boot(
          o, [](Engine& e) { e.prefs().SetInt("newIn", 1); }, 1);
      RunToGame();
      if (director().gameData->plateNum == dishes) return;
    }
    FAIL() << "no seed gives " << dishes << " dishes";
  }

  GameObject& Ui(std::string_view path) {
    GameObject* o = GameObject::FindByName("MenuUI")->Find(path);
    if (!o) throw std::runtime_error("no MenuUI/" + std::string(path));
    return *o;
  }
  GameObject& Set(std::string_view path) { return *director().allModel->Find(path); }
  GameObject& board() { return *PartTwoChopOnTrigger::instence->gameObject(); }
  PartTwoChopOnTrigger& chop() { return *PartTwoChopOnTrigger::instence; }
  PartThreeSlider& cut() { return *PartThreeSlider::instence; }
  Slider& slider() { return *cut().slider; }
  GameObject& dish(int i) { return *director().plate->GetChild(i); }
  std::vector<int>& scores() { return director().gameData->eachPart; }
  GameObject& camera() { return *Camera::main()->gameObject(); }
  GameObject& station(int i) { return *director().camAngle->GetChild(i); }

  Vec2 ScreenOf(const GameObject& o) {
    if (o.isRect()) return {o.position().x, o.position().y};
    Vec3 s = Camera::main()->WorldToScreenPoint(o.position());
    return {s.x, s.y};
  }
  Vec2 ScreenOf(Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  void Tap(const GameObject& element) {
    EventSystem::UpdateCanvases(engine());
    ScriptedPointer finger(engine());
    finger.Tap(ScreenOf(element));
    engine().RunFrames(2, kFrame);
  }
  // Press, move through the points in small steps, release; eachFrame runs after every
  // frame of it.
  void Stroke(Vec2 from, const std::vector<Vec2>& through, int stepsPerLeg = 8,
              const std::function<void()>& eachFrame = {}) {
    EventSystem::UpdateCanvases(engine());
    ScriptedPointer finger(engine());
    auto after = [&] {
      if (eachFrame) eachFrame();
    };
    finger.Press(from);
    after();
    Vec2 at = from;
    for (Vec2 to : through) {
      for (int i = 1; i <= stepsPerLeg; ++i) {
        finger.MoveTo(at + (to - at) * (static_cast<float>(i) / static_cast<float>(stepsPerLeg)));
        after();
      }
      at = to;
    }
    finger.Release();
    after();
  }

  bool CameraAt(int i) { return Distance(camera().localPosition(), station(i).localPosition()) < 1e-3f; }

  // The start button once it has risen, then the ingredient list.
  void StartCooking() {
    session().RunFor(1.2f);
    Tap(Ui("MenuPanel/StartBtn"));
    ASSERT_TRUE(session().RunUntil([this] { return director().plate->activeSelf() && CameraAt(0); }, 3));
    session().RunFor(0.6f);
    ASSERT_TRUE(CanvasOnClick::instence->plateCanvas->activeSelf());
  }

  // Drags the ingredient's entry from the list onto the dish.
  void Place(int dishIndex, FoodsType food) {
    GameObject& canvas = *CanvasOnClick::instence->plateCanvas;
    const int page = static_cast<int>(food) / 9;
    GameObject& viewport = *canvas.Find("Image/FoodList/Viewport");
    for (int guard = 0; guard < 3 && !viewport.GetChild(page)->activeSelf(); ++guard) Tap(*canvas.Find("Image/Right"));
    GameObject* entry = viewport.GetChild(page)->FindChild(FoodsTypeName(food));
    ASSERT_NE(entry, nullptr);
    const int before = dish(dishIndex).childCount();
    // A short first leg starts the drag close to the entry, so the model stays under the
    // finger.
    const Vec2 from = ScreenOf(*entry);
    Stroke(from, {from + Vec2{0, 12}, ScreenOf(dish(dishIndex))}, 12);
    session().RunFor(0.2f);
    ASSERT_EQ(dish(dishIndex).childCount(), before + 1) << FoodsTypeName(food) << " onto dish " << dishIndex;
  }

  // Fills the dishes in order (stage one closes by itself a second later) and waits for
  // the board to slide in and the camera to reach it.
  void FillAndHandOver(const std::vector<FoodsType>& foods) {
    for (size_t i = 0; i < foods.size(); ++i) Place(static_cast<int>(i), foods[i]);
    ASSERT_TRUE(session().RunUntil(
        [this] { return PartTwoChopOnTrigger::instence && PartTwoChopOnTrigger::instence->started() && CameraAt(1); },
        5));
    session().RunFor(0.5f);  // the board's slide settles
  }

  // A new order with these dishes filled, up to the start of stage two.
  void OrderOnTheBoard(const std::vector<FoodsType>& foods, int day = 1) {
    BeginOrder(static_cast<int>(foods.size()), day);
    StartCooking();
    FillAndHandOver(foods);
  }

  // Drags the ingredient on the dish onto the board; it folds while the finger moves.
  void Fold(int dishIndex, const std::function<void()>& eachFrame = {}) {
    GameObject& food = *dish(dishIndex).GetChild(3);
    Stroke(ScreenOf(food.position() + Vec3{0, 0.012f, 0}), {ScreenOf(board().position())}, 16, eachFrame);
  }

  void TapNext() { Tap(Ui("StepPanel/Next")); }

  // Stage two closed: the top slice lands and the panel with the knife shows.
  void ToStageThree() {
    ASSERT_TRUE(session().RunUntil([this] { return PartThreeSlider::instence && cut().started(); }, 3));
    session().RunFor(0.8f);  // the Next button and the camera come
  }

  // Screen point of slider value t along the knife's track.
  Vec2 TrackPoint(float t) {
    GameObject& area = Ui("CutPanel/Slider/Handle Slide Area");
    const float width = area.rectSize().x * area.lossyScale().x;
    return {area.position().x + (t - 0.5f) * width, area.position().y};
  }
  // Grabs the knife where it stands and pushes it through the values.
  void Knife(const std::vector<float>& values, const std::function<void()>& eachFrame = {}) {
    std::vector<Vec2> points;
    for (float v : values) points.push_back(TrackPoint(v));
    Stroke(ScreenOf(Ui("CutPanel/Slider/Handle Slide Area/Handle")), points, 8, eachFrame);
  }
};

}  // namespace bistrova::testing_support
