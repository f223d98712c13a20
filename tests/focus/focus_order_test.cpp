// A whole order played with keys alone, and with a gamepad's d-pad or stick alone: every
// press the focus ring makes goes through the input module as a finger's would, and the
// game plays it to settlement.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include "core/game_data.h"
#include "order/food_type.h"
#include "order/game_manager.h"
#include "order/part_three_slider.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/gamepad_keys.h"
#include "platform/ui/widgets.h"
#include "support/game_session_test.h"

namespace bistrova::testing_support {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

enum class Device { Keyboard, DPad, Stick };
struct Case {
  const char* name;
  Device device;
};
constexpr Case kCases[] = {
    {"Keyboard", Device::Keyboard}, {"GamepadDPad", Device::DPad}, {"GamepadStick", Device::Stick}};

class FocusOrderTest : public GameSessionTest, public ::testing::WithParamInterface<Case> {
 protected:
  GamepadKeys pad_;
  // One step forward, or a press, on the device under test.
  void Act(bool press) {
    Input& in = *engine().GetModule<Input>();
    switch (GetParam().device) {
      case Device::Keyboard:
        in.QueueKey(press ? Key::Enter : Key::Tab, true);
        in.QueueKey(press ? Key::Enter : Key::Tab, false);
        break;
      case Device::DPad:
        pad_.Button(press ? PadButton::A : PadButton::Down, true, in);
        pad_.Button(press ? PadButton::A : PadButton::Down, false, in);
        break;
      case Device::Stick:
        if (press) {
          pad_.Button(PadButton::A, true, in);
          pad_.Button(PadButton::A, false, in);
        } else {
          pad_.Stick(0.1f, 0.9f, in);
          Frames(1);
          pad_.Stick(0.0f, 0.1f, in);
        }
        break;
    }
    Frames(3);
    Until([&] { return !Ring().busy(); }, 2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Step(kFrame);
  }
  bool Until(const std::function<bool()>& done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  FocusRing& Ring() { return *engine().GetModule<FocusRing>(); }
  // Steps with Tab until the focus is on what `wanted` accepts; false after a full round.
  bool TabUntil(const std::function<bool(const GameObject&)>& wanted) {
    const size_t round = Ring().Stops(engine()).size() + 2;
    for (size_t i = 0; i < round; ++i) {
      if (Ring().shown() && Ring().focused() && wanted(*Ring().focused())) return true;
      Act(false);
    }
    return false;
  }
  bool TabTo(const GameObject* o) {
    return TabUntil([o](const GameObject& f) { return &f == o; });
  }
  bool TabToNamed(const std::string& name) {
    return TabUntil([&](const GameObject& f) { return f.name == name; });
  }
};

bool IsFood(const GameObject& o, int food) {
  const auto* t = o.GetComponent<FoodType>();
  return t && static_cast<int>(t->foodType) == food && o.GetComponent<FocusTarget>() == nullptr;
}

TEST_P(FocusOrderTest, AWholeOrderIsPlayedWithOneDeviceAlone) {
  Boot(Options());
  ASSERT_TRUE(Until([&] {
    const GameObject* start = GameObject::FindByName("MenuUI/MenuPanel/StartBtn");
    return start && start->activeInHierarchy();
  }));
  Frames(240);
  ASSERT_TRUE(TabToNamed("StartBtn"));
  Act(true);

  // Stage one: each dish gets the ingredient it asks for, picked in the list and dropped.
  GameManager* gm = nullptr;
  ASSERT_TRUE(Until([&] {
    gm = GameManager::gmInstence.get();
    return gm && gm->plate && gm->gameData && gm->plateChildNum > 0 &&
           gm->plate->childCount() >= gm->gameData->plateNum;
  }));
  Frames(180);  // the camera reaches the dishes
  GameData& data = *gm->gameData;
  const int slot = data.orderCount, coins = data.coinNum;
  const int full = gm->plateChildNum;
  Ref<GameObject> plate = gm->plate;
  for (int i = 0; i < data.plateNum; ++i) {
    const int food = data.foodCountNum[static_cast<size_t>(i)];
    Ref<GameObject> dish = plate->GetChild(i);
    for (int attempt = 0; attempt < 6 && dish->childCount() < full; ++attempt) {
      if (!TabUntil([food](const GameObject& o) { return IsFood(o, food); })) {
        // Not on this page of the list: the list's forward arrow pages it.
        ASSERT_TRUE(TabUntil([](const GameObject& o) {
          const auto* b = o.GetComponent<Button>();
          return b && b->interactable() && o.name.find("ight") != std::string::npos;
        })) << "no way to page the list to ingredient "
            << food;
        Act(true);
        Frames(40);
        continue;
      }
      Act(true);  // picked
      ASSERT_NE(Ring().picked(), nullptr);
      ASSERT_TRUE(TabTo(dish.get()));
      Act(true);  // carried onto the dish
      Until([&] { return dish->childCount() >= full; }, 2);
    }
    ASSERT_GE(dish->childCount(), full) << "dish " << i + 1 << " never took its ingredient";
  }

  // Stage two: each piece is carried onto the board.
  ASSERT_TRUE(Until([&] {
    const PartTwoChopOnTrigger* chop = PartTwoChopOnTrigger::instence.get();
    return chop && chop->started() && chop->gameObject()->activeInHierarchy();
  }));
  Frames(240);  // the board slides in, the camera follows
  Ref<GameObject> board = PartTwoChopOnTrigger::instence->gameObject();
  for (int i = 0; i < plate->childCount(); ++i) {
    Ref<GameObject> dish = plate->GetChild(i);
    if (dish->childCount() < full) continue;
    Ref<GameObject> piece = dish->GetChild(full - 1);
    for (int attempt = 0; attempt < 4 && piece && piece->parent() == dish.get(); ++attempt) {
      ASSERT_TRUE(TabTo(piece.get()));
      Act(true);
      ASSERT_TRUE(TabTo(board.get()));
      Act(true);
      Until([&] { return !piece || piece->parent() != dish.get(); }, 2);
    }
    ASSERT_TRUE(!piece || piece->parent() != dish.get()) << "the piece of dish " << i + 1 << " never folded";
  }

  // Stage three: the slider pushed to its end.
  ASSERT_TRUE(Until([&] {
    const PartThreeSlider* cut = PartThreeSlider::instence.get();
    return cut && cut->started() && cut->slider && cut->slider->gameObject()->activeInHierarchy();
  }));
  Frames(180);
  Ref<PartThreeSlider> cut = PartThreeSlider::instence;
  ASSERT_TRUE(TabTo(cut->slider->gameObject()));
  Act(true);
  ASSERT_TRUE(Until([&] { return !cut || cut->isOver(); }, 3));

  // Settlement: collected.
  ASSERT_TRUE(Until([&] {
    const GameObject* collect = GameObject::FindByName("noThanks");
    return collect && collect->activeInHierarchy();
  }));
  Frames(300);
  const int grade = data.count;
  ASSERT_TRUE(TabToNamed("noThanks"));
  Act(true);
  ASSERT_TRUE(Until([&] { return data.orderCount != slot || data.levelNum != 1; }));
  std::cout << GetParam().name << ": order 1: day " << data.levelNum << " slot " << data.orderCount << " grade "
            << grade << " paid " << data.coinNum - coins << " coins " << data.coinNum << "\n";
  EXPECT_GT(data.coinNum, coins);
  EXPECT_GT(grade, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, FocusOrderTest, ::testing::ValuesIn(kCases), CaseName{});

}  // namespace
}  // namespace bistrova::testing_support
