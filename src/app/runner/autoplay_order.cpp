// The road of one order as the bot plays it: start, fill the dishes from the paged list,
// fold everything onto the board, push the slider, collect the settlement, wait for the
// next order's scene.
#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/autoplay_impl.h"
#include "core/foods_type.h"
#include "core/game_data.h"
#include "hud/canvas_on_click.h"
#include "order/drag_food.h"
#include "order/food_type.h"
#include "order/game_manager.h"
#include "order/on_drag_model.h"
#include "order/part_three_slider.h"
#include "order/part_two_chop_on_trigger.h"
#include "order/plate_page.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"

namespace bistrova {

namespace {

using Task = autoplay::Task;

// Steer spends this budget each frame, so a far goal is reached over several frames rather than in
// one jump.
constexpr float kMaxStepPixels = 70;  // how far the finger goes in one frame while carrying
constexpr float kAlignedPixels = 6;   // close enough over the middle of a dish to let go

std::string OrderName(int number) { return "order " + std::to_string(number); }

// A number outside the table gets a plain label instead of indexing past the names. Place can pass
// -1 here when the piece on a dish has no FoodType, and the log then says "ingredient -1".
std::string FoodName(int food) {
  return food >= 0 && food < kFoodsTypeCount ? std::string(kFoodsTypeNames[static_cast<size_t>(food)])
                                             : "ingredient " + std::to_string(food);
}

// Drops the depth: the callers compare and move in screen pixels.
Vec2 ToScreen(const Camera& camera, Vec3 world) {
  const Vec3 s = camera.WorldToScreenPoint(world);
  return {s.x, s.y};
}

// From (0, 0) to (100, 0) with maxStep 40, repeated calls give 40, then 80, then exactly 100. Two
// equal points return to at once, so the division never sees a length of zero.
Vec2 Toward(Vec2 from, Vec2 to, float maxStep) {
  const Vec2 d = to - from;
  const float length = d.Length();
  return length <= maxStep ? to : from + d * (maxStep / length);
}

GameObject* MainCameraObject() {
  Camera* camera = Camera::main();
  return camera ? camera->gameObject() : nullptr;
}

// The list entry that makes this ingredient: an entry carries the FoodType and the drag.
GameObject* EntryFor(const GameObject& list, int food) {
  std::vector<OnDragModel*> sources;
  // The search has to include inactive entries, because Place pages the list for as long as the
  // entry found here is not active.
  list.GetComponentsInChildren<OnDragModel>(sources, true);
  for (OnDragModel* source : sources)
    if (const auto* type = source->gameObject()->GetComponent<FoodType>())
      if (static_cast<int>(type->foodType) == food) return source->gameObject();
  return nullptr;
}

// The arrow buttons of the list: the buttons of its canvas outside the pages, rightmost
// (the forward arrow) first.
std::vector<GameObject*> Arrows(const GameObject& list, const PlatePage& pager) {
  std::vector<Button*> buttons;
  list.GetComponentsInChildren<Button>(buttons, false);
  std::vector<GameObject*> arrows;
  for (Button* b : buttons) {
    GameObject* o = b->gameObject();
    // Buttons under contentView belong to the pages themselves; tapping one of them would not turn
    // a page.
    if (pager.contentView && o->IsChildOf(pager.contentView.get())) continue;
    // An arrow that can't be pressed is left out, so the front of the result is the rightmost one
    // that can, and Place taps that one.
    if (b->interactable()) arrows.push_back(o);
  }
  std::sort(arrows.begin(), arrows.end(),
            [](const GameObject* a, const GameObject* b) { return ScreenPointOf(a).x > ScreenPointOf(b).x; });
  return arrows;
}

// The dish label's removal button: a pressable button among the label's own children.
GameObject* RemovalButton(const GameObject& dish) {
  // The label is the dish's first child. The ingredient sits at child plateChildNum - 1, which is
  // how Place and Fold find it.
  const GameObject* label = dish.GetChild(0);
  if (!label) return nullptr;
  for (int i = 0; i < label->childCount(); ++i) {
    GameObject* c = label->GetChild(i);
    const auto* button = c->GetComponent<Button>();
    if (button && button->interactable() && c->activeInHierarchy()) return c;
  }
  return nullptr;
}

// A point of the slider's track at fraction t of its travel (beyond 1: past its end).
Vec2 TrackPoint(const Slider& slider, float t) {
  const GameObject* track = nullptr;
  // The slider helper answers in the local space of the object it puts in track, so the point has
  // to be converted through that same object.
  const Vec3 local = SliderTrackPoint(slider, t, &track);
  return ScreenPointAt(track, local);
}

}  // namespace

Task Autoplay::Impl::Main() {
  // Orders count from 1, and Settlement uses the same number to decide when the reward is due.
  // With 0 orders the loop is skipped and the task ends with true.
  for (int n = 1; n <= options.orders; ++n) co_await PlayOrder(n);
  co_return true;
}

Task Autoplay::Impl::PlayOrder(int number) {
  // Both slips are drawn every order so that one seed always plays the same game.
  const bool slipOne = Roll(options.mistakeChance);
  const bool slipThree = Roll(options.mistakeChance);
  // Set before the stages start, as each of them copies it for its progress lines.
  orderName = OrderName(number);
  // The results of the steps are not looked at: after a false the next step still starts and waits
  // for its own scene. An exception is different, since awaiting a Task rethrows it here and ends
  // the order.
  co_await MainScreen(number);
  co_await StageOne(slipOne);
  co_await StageTwo();
  co_await StageThree(slipThree);
  co_await Settlement(number);
  co_await NextScene();
  co_return true;
}

// ---------------------------------------------------------------- main screen

Task Autoplay::Impl::MainScreen(int number) {
  Progress(OrderName(number) + ": main screen");
  co_await Until(
      [&] {
        const CanvasOnClick* hud = Hud();
        const GameManager* gm = Director();
        return hud && hud->started() && gm && gm->started() && gm->gameData;
      },
      "the game scene");
  // Remembered so that NextScene can tell when this order's scene has gone.
  hudOfOrder = Hud();
  GameObject* menu = hudOfOrder->gameObject();
  Ref<GameObject> startButton = menu->Find("MenuPanel/StartBtn");
  Ref<GameObject> stepPanel = menu->Find("StepPanel");
  Ref<GameObject> timeReward = menu->Find("TimeRewardPanel");
  // Anything tapped while it still slides would be pressed where it no longer is, so the entrance
  // has to finish first.
  co_await UntilStill(startButton, "the main screen's entrance", 3);

  // The time-away reward may be offered on the first scene of a run: take it.
  if (timeReward && timeReward->activeInHierarchy()) {
    Ref<GameObject> collect = timeReward->Find("Back/noThanks");
    co_await UntilStill(collect, "the timed reward's collect button", 3, true);
    co_await TapElement(collect, "the timed reward's collect button");
    // The start button is tapped only after the panel has closed or been destroyed.
    co_await Until([&] { return !timeReward || !timeReward->activeInHierarchy(); }, "the timed-reward panel to close");
    Progress(OrderName(number) + ": main screen, timed reward taken");
  }

  // A tap may bring no panel. The Until below then gives false at its limit, and the button is
  // tapped again.
  for (;;) {
    co_await TapElement(startButton, "the start button");
    // The step panel follows the tap half a second later.
    if (co_await Until([&] { return stepPanel && stepPanel->activeInHierarchy(); }, "the step panel", 2)) break;
  }
  co_return true;
}

// ---------------------------------------------------------------- stage one

Task Autoplay::Impl::StageOne(bool slip) {
  const std::string order = orderName;
  Progress(order + ": stage one");
  co_await Until(
      [&] {
        const CanvasOnClick* hud = Hud();
        const GameManager* gm = Director();
        const GameData* data = Record();
        // Waits until there is a child for every dish of the order. plateChildNum must be above 0
        // because the ingredient is looked up at index plateChildNum - 1.
        return hud && hud->plateCanvas && hud->plateCanvas->activeInHierarchy() && gm && gm->plate && data &&
               gm->plate->childCount() >= data->plateNum && gm->plateChildNum > 0;
      },
      "the ingredient list and the dishes");
  // Dish positions on the screen follow the camera, so a drag begun while it still moves would
  // chase a shifting goal.
  co_await UntilStill(MainCameraObject(), "the camera to reach the dishes", 2);

  const GameManager* gm = Director();
  const GameData* data = Record();
  if (!gm || !data) co_return false;
  Ref<GameObject> plate = gm->plate;
  const int dishes = data->plateNum;
  // A copy, like the two counts beside it: the loop below waits many frames and does not go back
  // to the record for them.
  const std::vector<int> wanted = data->foodCountNum;
  const int full = gm->plateChildNum;
  // The slip goes on a dish that is not the last to be filled: a full plate closes the
  // stage before the wrong piece could come off.
  const int slipDish = slip && dishes >= 2 ? Pick(dishes - 1) : -1;

  for (int i = 0; i < dishes && i < static_cast<int>(wanted.size()); ++i) {
    // Looked up again for each dish, since the plate may have gone during the drags before; the
    // stage then stops filling.
    Ref<GameObject> dish = plate ? plate->GetChild(i) : nullptr;
    if (!dish) break;
    // Without a slip slipDish is -1 and matches no dish. With three dishes it is 0 or 1, so the
    // third is spared; an order of one dish has no slip.
    if (i == slipDish) {
      // Leaves out what the whole order wants, not just this dish. If the order wants 2 and 5,
      // neither can be drawn as the mistake.
      std::vector<int> others;
      for (int f = 0; f < kFoodsTypeCount; ++f)
        if (std::find(wanted.begin(), wanted.end(), f) == wanted.end()) others.push_back(f);
      const int wrong = others[static_cast<size_t>(Pick(static_cast<int>(others.size())))];
      Progress(order + ": stage one, " + FoodName(wrong) + " on dish " + std::to_string(i + 1) + " by mistake");
      co_await Place(dish, wrong, full);
      Progress(order + ": stage one, taking " + FoodName(wrong) + " off dish " + std::to_string(i + 1));
      // Ends once the dish has room again, so the Place below starts on an open dish.
      co_await Remove(dish, full);
    }
    Progress(order + ": stage one, " + FoodName(wanted[static_cast<size_t>(i)]) + " on dish " + std::to_string(i + 1));
    co_await Place(dish, wanted[static_cast<size_t>(i)], full);
  }
  co_return true;
}

// Each round of the loop checks the dish, pages the list to the ingredient, drags it over and lets
// go. A drag is never trusted to have worked: the next round looks at what the dish holds. The
// result is true once the right ingredient is there and false if the dish goes away.
Task Autoplay::Impl::Place(Ref<GameObject> dish, int food, int plateChildNum) {
  // With plateChildNum 2 the ingredient is child 1. A missing piece, or one without a FoodType,
  // gives -1, which matches no ingredient.
  auto holding = [&] {
    const GameObject* piece = dish ? dish->GetChild(plateChildNum - 1) : nullptr;
    const FoodType* type = piece ? piece->GetComponent<FoodType>() : nullptr;
    return type ? static_cast<int>(type->foodType) : -1;
  };
  for (;;) {
    if (!dish) co_return false;
    // Also the way out after a good drag, because the end of the loop comes back here to check
    // which ingredient landed.
    if (dish->childCount() >= plateChildNum) {
      if (holding() == food) co_return true;
      // Something else landed here: take it off first.
      Log::Info("autoplay: the dish holds " + FoodName(holding()) + ", not " + FoodName(food) + "; taking it off");
      co_await Remove(dish, plateChildNum);
      continue;
    }
    // Find the entry, and page the list until it shows.
    Ref<GameObject> entry;
    co_await Until(
        [&] {
          const CanvasOnClick* hud = Hud();
          // Looked up anew on every check, so a list rebuilt in the meantime gives a fresh entry.
          entry = hud && hud->plateCanvas ? EntryFor(*hud->plateCanvas, food) : nullptr;
          return entry != nullptr;
        },
        "the list entry of " + FoodName(food));
    // Turns one page per round until the entry shows. If the entry is destroyed while paging, the
    // loop ends and the search starts over below.
    while (entry && !entry->activeInHierarchy()) {
      const CanvasOnClick* hud = Hud();
      const PlatePage* pager =
          hud && hud->plateCanvas ? hud->plateCanvas->GetComponentInChildren<PlatePage>(true) : nullptr;
      std::vector<GameObject*> arrows;
      if (pager) arrows = Arrows(*hud->plateCanvas, *pager);
      // No arrow can be pressed at the moment. Wait briefly for one, or for the entry to show by
      // itself, then look again.
      if (arrows.empty()) {
        co_await Until([&] { return !entry || entry->activeInHierarchy(); }, "a way to page the list", 1);
        continue;
      }
      // Noted before the tap, so that the wait after it can see the page change.
      const int page = pager->pageNum;
      // The list can go away during the tap, so from here on the pager is reached through a Ref
      // that can be tested, not through the raw pointer.
      Ref<const PlatePage> pagerRef(pager);
      co_await TapElement(arrows.front(), "the list's arrow", 1);
      co_await Until([&] { return !pagerRef || pagerRef->pageNum != page; }, "the list to page", 1);
    }
    if (!entry) continue;

    Vec2 from;
    co_await Until(
        [&] {
          if (!entry || !entry->activeInHierarchy()) return false;
          // Read again on every check, so the press lands where the entry is when it comes within
          // reach.
          from = ScreenPointOf(entry.get());
          return UiHittable(*entry, from);
        },
        "the list entry of " + FoodName(food) + " to be in reach");
    if (!entry || !dish) continue;
    Press(from);
    // The press gets a frame of its own before the finger starts to move.
    co_await Frame();

    // Out of the list towards the dish until the model is made under the finger.
    Ref<const OnDragModel> source = entry->GetComponent<OnDragModel>();
    Ref<GameObject> model;
    // At most 30 frames of up to 40 pixels, so the finger covers 1200 pixels at the most while it
    // waits for the model. It stops early if the entry or the dish goes away.
    for (int i = 0; i < 30 && source && dish && !model; ++i) {
      MoveTo(Toward(finger, ScreenPointOf(dish.get()), 40));
      co_await Frame();
      // The model is read only once isInstant is set, so an unset one is not taken for the piece
      // in hand.
      if (source && source->isInstant) model = source->model;
    }
    // A dish that has gone counts as taken too: that ends the waiting, and the top of the loop
    // then returns false.
    auto taken = [&] { return !dish || dish->childCount() >= plateChildNum; };
    if (model && dish) {
      // Over the dish once it feels the model; it may also take it at once.
      co_await Steer(
          model, dish,
          [&](float off) {
            const GameManager* director = Director();
            return taken() || (off < kAlignedPixels && director && director->isTrigger);
          },
          3);
    }
    // Reached whether or not a model was made, so the finger is never left down for the next try.
    Release();
    co_await Frame();
    if (co_await Until(taken, "the dish to take " + FoodName(food), 1)) continue;
    // Flown back (or never made): let the list settle and try again.
    Log::Info("autoplay: " + FoodName(food) + " did not land on its dish; trying again");
    co_await Wait(0.6f);
  }
}

Task Autoplay::Impl::Remove(Ref<GameObject> dish, int plateChildNum) {
  Ref<GameObject> button;
  co_await Until(
      [&] {
        // The button is searched for on every check, as it may become active only some time after
        // the ingredient has landed.
        button = dish ? RemovalButton(*dish) : nullptr;
        return button && UiHittable(*button, ScreenPointOf(button.get()));
      },
      "the dish's removal button");
  co_await TapElement(button, "the dish's removal button");
  // The tap alone is no proof; the child count has to fall below the full one before the dish can
  // be filled again.
  co_await Until([&] { return !dish || dish->childCount() < plateChildNum; }, "the wrong ingredient to come off");
  co_return true;
}

// Measures the gap on the screen between the carried thing and the goal each frame and moves the
// finger by that gap. It therefore doesn't matter at which point the thing is held. The answer is
// true when arrived agrees, and false when time runs out first or the goal is gone without it.
Task Autoplay::Impl::Steer(Ref<GameObject> carried, Ref<GameObject> goal, std::function<bool(float)> arrived,
                           float maxSeconds) {
  const double start = Now();
  // Starts far off, so a test of nearness can't pass before a gap has been measured.
  float off = 1e9f;
  for (;;) {
    const GameObject* c = carried.get();
    const GameObject* g = goal.get();
    const Camera* camera = Camera::main();
    if (c && g && camera) {
      // Aim for the carried thing to hang right over the goal at its own height.
      const Vec3 at = c->position();
      const Vec3 to = g->position();
      // The goal is projected at the carried thing's height. Projecting it at its own would leave
      // an offset on the screen even with the thing right above it, wherever the camera looks down
      // at an angle.
      const Vec2 d = ToScreen(*camera, {to.x, at.y, to.z}) - ToScreen(*camera, at);
      off = d.Length();
      if (arrived(off)) co_return true;
      if (Now() - start >= maxSeconds) co_return false;
      // With a gap of 200 pixels, and the thing following the finger one to one, the moves are 70,
      // 70 and 60. Under half a pixel the finger rests, while arrived is still asked each frame.
      if (off > 0.5f) MoveTo(Toward(finger, finger + d, kMaxStepPixels));
    } else if (arrived(off) || Now() - start >= maxSeconds || !g) {
      // The carried thing may be gone because it has arrived. Fold's test counts a vanished
      // ingredient as folded, so the last word is left to arrived.
      co_return arrived(off);
    }
    co_await Frame();
  }
}

// ---------------------------------------------------------------- stage two

Task Autoplay::Impl::StageTwo() {
  const std::string order = orderName;
  Progress(order + ": stage two");
  co_await Until(
      [&] {
        const CanvasOnClick* hud = Hud();
        const PartTwoChopOnTrigger* chop = PartTwoChopOnTrigger::instence.get();
        return hud && hud->steps >= 1 && chop && chop->started() && chop->gameObject()->activeInHierarchy();
      },
      "the chopping board");
  Ref<GameObject> board = PartTwoChopOnTrigger::instence->gameObject();
  Ref<GameObject> chopPart = board->parent();
  // The board's parent is watched rather than the board, since the whole part slides in.
  co_await UntilStill(chopPart, "the board to slide in", 3);
  co_await UntilStill(MainCameraObject(), "the camera to reach the board", 2);

  const GameManager* gm = Director();
  Ref<GameObject> plate = gm ? gm->plate : nullptr;
  // Without a GameManager there is no plate either, so both counts are 0 and the loop is skipped.
  const int full = gm ? gm->plateChildNum : 0;
  const int dishes = plate ? plate->childCount() : 0;
  for (int i = 0; i < dishes; ++i) {
    Ref<GameObject> dish = plate ? plate->GetChild(i) : nullptr;
    // A dish without its ingredient has nothing to fold, and child full - 1 would not exist.
    if (!dish || dish->childCount() < full) continue;
    Ref<GameObject> food = dish->GetChild(full - 1);
    Progress(order + ": stage two, folding dish " + std::to_string(i + 1));
    co_await Fold(food, dish, board);
  }
  co_return true;
}

Task Autoplay::Impl::Fold(Ref<GameObject> food, Ref<GameObject> dish, Ref<GameObject> board) {
  // Folding shows as the ingredient leaving its dish for another parent. An ingredient or dish
  // that has gone counts as well, so the loop can't wait for it forever.
  auto folded = [&] { return !food || !dish || food->parent() != dish.get(); };
  for (;;) {
    Vec2 at;
    co_await Until(
        [&] {
          if (folded()) return true;
          return food->GetComponent<DragFood>() && ScenePressPoint(*food, at);
        },
        "a clear touch on the ingredient");
    if (folded()) co_return true;
    co_await UntilStill(food, "the ingredient to rest on its dish", 1);
    // The wait above may have changed where the ingredient lies or what covers it, so the press
    // point is asked for again.
    if (!food || !ScenePressPoint(*food, at)) continue;
    Press(at);
    co_await Frame();
    // The distance is ignored: being over the board is not enough, and the finger keeps following
    // until the ingredient changes parent or 3 seconds pass.
    const bool done = co_await Steer(
        food, board, [&](float) { return folded(); }, 3);
    Release();
    co_await Frame();
    if (done) co_return true;
    Log::Info("autoplay: the ingredient did not reach the board; trying again");
    co_await Wait(0.6f);  // it slides back onto its dish
  }
}

// ---------------------------------------------------------------- stage three

Task Autoplay::Impl::StageThree(bool slip) {
  const std::string order = orderName;
  Progress(order + ": stage three");
  co_await Until(
      [&] {
        const PartThreeSlider* cut = PartThreeSlider::instence.get();
        return cut && cut->started() && cut->slider && cut->slider->handleRect &&
               cut->slider->gameObject()->activeInHierarchy();
      },
      "the slider");
  co_await UntilStill(MainCameraObject(), "the camera to reach the slider", 2);
  Ref<PartThreeSlider> cut = PartThreeSlider::instence;
  // Closed by the slider's end or by Next; serving then takes the panel away.
  auto over = [&] { return !cut || cut->isOver() || !cut->gameObject()->activeInHierarchy(); };

  // Each round is one full drag of the handle; a drag that does not close the stage is simply made
  // again.
  while (!over()) {
    Ref<Slider> slider = cut->slider;
    Ref<GameObject> handle = slider ? slider->handleRect : nullptr;
    Vec2 from;
    co_await Until(
        [&] {
          if (over()) return true;
          if (!handle) return false;
          from = ScreenPointOf(handle.get());
          return UiHittable(*handle, from);
        },
        "the slider's handle");
    if (over() || !slider) break;
    // A slip stops part of the way: a Chance of 0.5 gives 0.35 + 0.225 = 0.575 of the travel.
    // Otherwise the finger aims 15 percent past the end, so that the handle reaches it even when
    // gripped off its middle.
    const float goal = slip ? 0.35f + 0.45f * static_cast<float>(Chance()) : 1.15f;
    const Vec2 to = TrackPoint(*slider, goal);
    Press(from);
    co_await Frame();
    constexpr int kSteps = 12;
    // The handle is drawn over in twelve even steps, one a frame: step 3 is a quarter of the way
    // and step 12 lands exactly on to.
    for (int i = 1; i <= kSteps; ++i) {
      MoveTo(from + (to - from) * (static_cast<float>(i) / kSteps));
      co_await Frame();
    }
    Release();
    co_await Frame();
    if (!slip) {
      co_await Until(over, "the cut", 1);
      continue;
    }
    // Next is tapped only when the handle has really moved and stopped short of the end. At 0.1 or
    // less the drag did not take, and the loop drags again.
    if (slider && slider->value() > 0.1f && slider->value() < 1.0f) {
      Progress(order + ": stage three, closing it short with Next");
      const CanvasOnClick* hud = Hud();
      Ref<GameObject> next = hud ? hud->gameObject()->Find("StepPanel/Next") : nullptr;
      co_await TapElement(next, "the Next button");
      co_await Until(over, "stage three to close", 1);
    }
  }
  co_return true;
}

// ---------------------------------------------------------------- settlement

Task Autoplay::Impl::Settlement(int number) {
  const std::string order = OrderName(number);
  Progress(order + ": serving");
  const CanvasOnClick* hud = Hud();
  if (!hud) co_return false;
  Ref<GameObject> panel = hud->gameObject()->Find("Settle");
  Ref<GameObject> collect = panel ? panel->Find("noThanks") : nullptr;
  Ref<GameObject> reward = panel ? panel->Find("RewardBtn") : nullptr;
  co_await Until([&] { return collect && collect->activeInHierarchy(); }, "the settlement panel");
  Progress(order + ": settlement");
  co_await UntilStill(collect, "the collect button to grow in", 5, true);

  GameData* data = Record();
  if (!data) co_return false;
  // Read before anything is tapped, because paying out changes the record: the coins are needed
  // for the difference, the slot and day to notice the payout.
  const int coins = data->coinNum;
  const int slot = data->orderCount;
  const int day = data->levelNum;
  const int grade = data->count;
  // Either number moving on counts as paid. Both are compared because a new day may begin on a
  // slot of the same number.
  auto settled = [&] { return data->orderCount != slot || data->levelNum != day; };

  bool rewarded = false;
  const Button* rewardButton = reward ? reward->GetComponent<Button>() : nullptr;
  // A rewardEvery of 3 picks orders 3, 6 and 9. With 0 the reward is off, and testing that first
  // keeps the remainder from dividing by zero.
  if (options.rewardEvery > 0 && number % options.rewardEvery == 0 && rewardButton && rewardButton->interactable() &&
      reward->activeInHierarchy()) {
    Progress(order + ": settlement through the rewarded advert");
    if (co_await TapElement(reward, "the reward button", 2))
      rewarded = co_await Until(settled, "the rewarded advert to pay", 15);
  }
  // Asks the record rather than rewarded, so an advert that pays just after its limit is not
  // followed by a second collection. An advert that never paid falls back to the plain button.
  if (!settled()) {
    Progress(order + ": collecting");
    co_await TapElement(collect, "the collect button");
    co_await Until(settled, "the settlement to pay");
  }

  // Day, slot and coins are those after the payout, while the grade is the one read before it.
  // Going from 120 coins to 170 gives paid 50.
  AutoplayOrder o;
  o.number = number;
  o.levelNum = data->levelNum;
  o.orderCount = data->orderCount;
  o.grade = grade;
  o.paid = data->coinNum - coins;
  o.coinNum = data->coinNum;
  o.rewarded = rewarded;
  played.push_back(o);
  Report("order " + std::to_string(o.number) + ": day " + std::to_string(o.levelNum) + " slot " +
         std::to_string(o.orderCount) + " grade " + std::to_string(o.grade) + " paid " + std::to_string(o.paid) +
         " coins " + std::to_string(o.coinNum));
  Progress(order + ": day panel and the next order's scene");
  co_return true;
}

Task Autoplay::Impl::NextScene() {
  // The old scene's HUD has to be gone first. It has started too, so without that test the wait
  // could end at once and the next order would pick up buttons about to be destroyed.
  co_await Until([&] { return !hudOfOrder && Hud() && Hud()->started(); }, "the next order's scene");
  co_return true;
}

}  // namespace bistrova
