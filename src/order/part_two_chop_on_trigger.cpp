/*
 * Builds a sandwich from the ingredients that touch the board and carries it through to the
 * customer. Every fold adds a layer, scores the stage and checks whether a dish is still full;
 * once none is, IsNextPart lays the top slice and the camera moves on to the cut. CutSandwich then
 * hangs the layers' halves under the two holders of cutModel, and the later steps move those
 * holders or cutModel as a whole, not the layers. The board's child count drives both the stacking
 * height and the score, so an extra child on the board changes both.
 */
#include "order/part_two_chop_on_trigger.h"

#include <cmath>
#include <string>
#include <string_view>

#include "ads/ad_facade.h"
#include "core/foods_type.h"
#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/anima_controller.h"
#include "order/drag_food.h"
#include "order/food_type.h"
#include "order/game_manager.h"
#include "platform/ui/focus_ring.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene_lookup.h"

namespace bistrova {

Ref<PartTwoChopOnTrigger> PartTwoChopOnTrigger::instence;

namespace {

// Both start heights are in board space, far above the stack, whose layers lie only 0.002 apart by
// default, so the sauce layer and the top slice are seen to drop.
constexpr float kSauceDropHeight = 0.15f;
constexpr float kToastStartHeight = 0.5f;
constexpr float kHalvesSeconds = 0.5f;
constexpr float kSettleSeconds = 1.0f;
constexpr float kHandOverSeconds = 1.0f;
// Index of a child of the director's camAngle; the two views below are arguments to CameraMove.
constexpr int kHandsPose = 8;
constexpr int kSettledView = 10;
constexpr int kCutView = 2;

constexpr SceneLookup kScene{"chopping board"};

GameManager& Director() { return kScene.Instance(GameManager::gmInstence, "order director"); }
// Can be null, so callers test it and the stage goes on without the interface; Director() gives a
// reference and is used untested.
CanvasOnClick* Hud() {
  return kScene.Optional(CanvasOnClick::instence, "interface controller; the step panel is not updated");
}
SoundManager* Sounds() { return kScene.Optional(SoundManager::SoundInhere, "sound player; the sound is skipped"); }
GameObject& ChildAt(GameObject& parent, int index) { return kScene.ChildAt(parent, index); }

// Half of n, a half going up: 2, 3, 4, 5 give 1, 2, 2, 3.
int HalfUp(int n) { return static_cast<int>(std::lround(n * 0.5)); }

}  // namespace

void PartTwoChopOnTrigger::Awake() { instence = this; }

void PartTwoChopOnTrigger::Start() {
  if (!gameObject()->GetComponent<FocusTarget>())
    gameObject()->AddComponent<FocusTarget>();  // where keys carry a piece
  GameManager& director = Director();
  if (director.isFirstDay)
    if (CanvasOnClick* hud = Hud()) hud->GuideShow(1);
  // Counts dishes, whether or not they hold anything. PartTwoCount measures the folded pieces
  // against this number, which is not updated later.
  partTwoCountNum = director.plate->childCount();
  Log::Info("碟子里食材总数" + std::to_string(partTwoCountNum));
  // Every ingredient was taken off again before the hand-over: nothing can fold, so
  // Next is the only way on and must be offered.
  if (IsAllFoodBeenFold())
    if (CanvasOnClick* hud = Hud()) hud->OpenCloseNextBtn(true);
}

void PartTwoChopOnTrigger::OnTriggerEnter(Collider& other) {
  GameObject* touching = other.gameObject();
  // Only ingredients fold; anything else brushing the board is left alone.
  auto* type = touching->GetComponent<FoodType>();
  // Returning here, before the sound and the Next button, keeps a stray contact from offering Next
  // when nothing was folded.
  if (!type) return;
  GameManager& director = Director();
  GameObject& board = *gameObject();

  Log::Info("碰到砧板");
  if (SoundManager* s = Sounds()) s->PlaySound(s->foldFood);
  if (CanvasOnClick* hud = Hud()) hud->OpenCloseNextBtn(true);

  const std::string name(FoodsTypeName(type->foodType));
  if (name.find("sauce") != std::string::npos) {
    // A sauce becomes a spread layer; the bottle leaves its dish at once, so the dish
    // counts as empty before it is gone.
    sauceName = "FoodPrefabs/sauce0" + name.substr(name.size() - 1);
    const Prefab* layer = Resources::LoadPrefab(sauceName);
    if (!layer) {
      Log::Error("chopping board: no spread layer \"" + sauceName + "\"; the sauce is not folded");
      // Leaves before the bottle is touched, so it stays on its dish, and the dish goes on
      // counting as full.
      return;
    }
    sauce = Instantiate(*layer, board.position(), Quat::Identity(), &board);
    sauce->SetLocalScale({1, 1, 1});
    sauce->SetLocalPosition({0, kSauceDropHeight, 0});
    food = sauce;
    other.SetEnabled(false);
    // Destruction is delayed, but IsAllFoodBeenFold below counts the dish's children in this same
    // call. Without the new parent the last sauce would still fill its dish and the stage would
    // not close.
    touching->SetParent(director.parentTransform.get());
    Destroy(touching);
  } else {
    // Off at once (removal waits for the end of the frame): no second fold, no more drag.
    other.SetEnabled(false);
    Destroy(&other);
    if (auto* drag = touching->GetComponent<DragFood>()) {
      drag->SetEnabled(false);
      Destroy(drag);
    }
    food = touching;
    touching->SetParent(&board, true);
    // Three yoyo legs run forward, back and forward, so the piece ends at full scale; an even
    // number would leave it at the scale it came with.
    DOScale(touching, 1.0f, 0.3f).SetLoops(3, LoopType::Yoyo);
  }

  food->SetLocalRotation(Quat::Identity());
  // The piece is already a child here, so the count includes it. On a board that began with one
  // child, the first piece goes to 1 * 0.002 = 0.002 and the second to 0.004.
  DOLocalMove(food.get(), foodPosition * static_cast<float>(board.childCount() - 1), kFoldSeconds)
      .SetEase(Ease::InBack);
  // Must come before IsNextPart, whose top slice becomes a child of the board too and would be
  // counted as a folded piece.
  PartTwoCount();
  if (IsAllFoodBeenFold()) {
    if (CanvasOnClick* hud = Hud()) hud->steps = 2;
    IsNextPart();
  }
}

// A dish is full when it has exactly plateChildNum children, so anything else added to or taken
// from a dish alters the answer. A plate without dishes gives true.
bool PartTwoChopOnTrigger::IsAllFoodBeenFold() {
  GameManager& director = Director();
  GameObject& plate = *director.plate;
  for (int i = 0; i < plate.childCount(); ++i)
    if (plate.GetChild(i)->childCount() == director.plateChildNum) return false;
  return true;
}

void PartTwoChopOnTrigger::PartTwoCount() {
  // One child of the board is not a folded ingredient and is left out of the count.
  const int folded = gameObject()->childCount() - 1;
  int score = 0;
  // An empty plate (every piece taken off again in stage one) folds nothing: no marks.
  if (folded <= 0)
    score = 0;
  else if (IsAllFoodBeenFold())
    score = 3;
  else if (folded > HalfUp(partTwoCountNum))
    score = 2;
  else if (folded >= 1)
    score = 1;
  // With 5 dishes, all full at first, HalfUp gives 3: folding 1 to 3 pieces scores 1, folding 4
  // scores 2, and emptying every dish scores 3. Each fold reports again, so the score follows the
  // stack as it grows.
  Director().EachPartJudge(1, score);
}

void PartTwoChopOnTrigger::IsNextPart() {
  GameManager& director = Director();
  // Set before anything can return, so isOpen() is false from here on, even when the slice is
  // already there or its template cannot be loaded.
  isClosed_ = true;
  if (CanvasOnClick* hud = Hud()) {
    hud->ProgressShow(2);
    hud->OpenCloseNextBtn(false);
  }
  GameObject& board = *gameObject();
  // The name an instantiated "Toast" carries; finding it means the slice was laid by an earlier
  // call, and a second one would become another layer to cut.
  if (board.FindChild("Toast(Clone)")) return;

  const Prefab* slice = Resources::LoadPrefab("Toast");
  if (!slice) {
    // Without the slice stage three must still open.
    Log::Error("chopping board: no \"Toast\" template; going on without the top slice");
    director.CameraMove(kCutView);
  } else {
    toast = Instantiate(*slice, &board);
    Vec3 start = toast->localPosition();
    start.y = kToastStartHeight;
    toast->SetLocalPosition(start);
    // The slice is already counted, so it lands two steps above the place a folded piece would
    // take. With one original child and three pieces the count is 5, and the slice stops at 6 *
    // 0.002 = 0.012.
    const Vec3 landing = foodPosition * static_cast<float>(board.childCount() + 1);
    Ref<PartTwoChopOnTrigger> me = this;
    // The camera waits for the landing. The callback holds a Ref and tests it, because the board
    // may be gone before the drop ends.
    DOLocalMove(toast.get(), landing, kToastDropSeconds).SetEase(Ease::InBack).OnComplete([me] {
      if (!me) return;
      if (SoundManager* s = Sounds()) s->PlayFoldFoodSound();
      // A quick second Next may already have cut and served the sandwich; the cut view
      // must not come back over the serving.
      if (me->isCut_) {
        Log::Info("chopping board: the sandwich was cut before the top slice landed; serving goes on");
        return;
      }
      Director().CameraMove(kCutView);
    });
  }

  // No folds after the top slice: off at once, removed at the end of the frame.
  if (auto* trigger = board.GetComponent<BoxCollider>()) {
    trigger->SetEnabled(false);
    Destroy(trigger);
  }
  if (auto* body = board.GetComponent<Rigidbody>()) Destroy(body);
  director.SaveData();
}

void PartTwoChopOnTrigger::CutSandwich() {
  // A sandwich is cut once; the halves are already on their holders.
  if (isCut_) {
    Log::Info("chopping board: the sandwich is already cut");
    return;
  }
  isCut_ = true;
  GameObject& board = *gameObject();
  GameObject& holderOne = ChildAt(*cutModel, 0);
  GameObject& holderTwo = ChildAt(*cutModel, 1);
  // Only the halves leave their layers; the layers stay on the board, so this count and the index
  // hold for the whole loop.
  const int layers = board.childCount();
  cutPartOne.assign(static_cast<size_t>(layers), nullptr);
  cutPartTwo.assign(static_cast<size_t>(layers), nullptr);
  for (int i = 0; i < layers; ++i) {
    GameObject& layer = *board.GetChild(i);
    // Both halves are fetched before either is moved: taking child 0 away first would shift the
    // second half down to index 0.
    GameObject* one = layer.GetChild(0);
    GameObject* two = layer.GetChild(1);
    if (!one || !two) {
      Log::Error("chopping board: layer \"" + layer.name + "\" has no two halves; it stays on the board");
      continue;
    }
    // Entry i belongs to layer i in both lists; a layer without two halves keeps null there, so
    // readers must test each entry.
    cutPartOne[static_cast<size_t>(i)] = one;
    cutPartTwo[static_cast<size_t>(i)] = two;
    one->SetParent(&holderOne, true);
    two->SetParent(&holderTwo, true);
  }

  // The draw is made before the level is looked at, so a random number is used up on every cut,
  // even at levels where no advert can follow.
  const bool lucky = RandomRange(0, 5) > 2;
  if (lucky && Director().gameData->levelNum > 2) {
    if (Middleware* ads = Middleware::adInhere.get())
      ads->ShowInterstitialAd();
    else
      Log::Error("chopping board: no ad façade; the interstitial is skipped");
  }
}

void PartTwoChopOnTrigger::SeparateSandwich(int num1, int num2) {
  // The pair 4, 5 is not a plain move: it passes through poses 2 and 3 for 0.5 s, settles for 1 s
  // and ends in SettleFinish. Other pairs go straight to their poses with nothing to follow.
  if (num1 == 4 && num2 == 5) {
    // Serving: the halves rise to the presenting poses, then bounce down onto the board.
    Ref<PartTwoChopOnTrigger> me = this;
    MoveHalves(2, 3, kHalvesSeconds, Ease::OutQuad, [me] {
      if (!me) return;
      me->MoveHalves(4, 5, kSettleSeconds, Ease::InBounce, [me] {
        if (me) me->SettleFinish();
      });
    });
    return;
  }
  MoveHalves(num1, num2, kHalvesSeconds, Ease::OutQuad, nullptr);
}

void PartTwoChopOnTrigger::MoveHalves(int num1, int num2, float seconds, Ease ease, std::function<void()> done) {
  GameObject* pose1 = sandwichAngle->GetChild(num1);
  GameObject* pose2 = sandwichAngle->GetChild(num2);
  if (!pose1 || !pose2) {
    Log::Error("chopping board: no half poses " + std::to_string(num1) + " and " + std::to_string(num2));
    // Nothing moves and done is not called, so serving depends on sandwichAngle having all of
    // poses 2 to 5.
    return;
  }
  GameObject& one = ChildAt(*cutModel, 0);
  GameObject& two = ChildAt(*cutModel, 1);
  DOLocalMove(&one, pose1->localPosition(), seconds).SetEase(ease);
  DOLocalRotateQuaternion(&one, pose1->localRotation(), seconds).SetEase(ease);
  DOLocalMove(&two, pose2->localPosition(), seconds).SetEase(ease);
  Tween& turn = DOLocalRotateQuaternion(&two, pose2->localRotation(), seconds).SetEase(ease);
  // All four tweens share one duration and ease, so the end of this last one stands for the whole
  // move.
  if (done) turn.OnComplete(std::move(done));
}

void PartTwoChopOnTrigger::SettleSandwich() {
  // Serving is presented once per order, however often serving is asked for.
  if (isServed_) {
    Log::Info("chopping board: the sandwich is already being served");
    return;
  }
  // Set before the animation starts, so a second request during its 1.5 s cannot restart the
  // tweens or grade twice.
  isServed_ = true;
  if (CanvasOnClick* hud = Hud())
    if (GameObject* steps = hud->gameObject()->Find("StepPanel")) steps->SetActive(false);
  SeparateSandwich(4, 5);
}

void PartTwoChopOnTrigger::SettleFinish() {
  GameManager& director = Director();
  if (SoundManager* s = Sounds()) s->PlayFoldFoodSound();
  // Hung under cutModel so that the serving board travels along when SettleHumanStateFinish moves
  // cutModel to the customer.
  if (GameObject* pallet = director.pallet.get())
    pallet->SetParent(cutModel.get(), true);
  else
    Log::Error("chopping board: no serving board to carry with the sandwich");
  if (CanvasOnClick* hud = Hud()) hud->CountScore();

  const int grade = director.gameData->count;
  GameObject* front = director.customer ? director.customer->GetChild(0) : nullptr;
  if (!front) {
    Log::Error("chopping board: no front customer to react to the sandwich");
  } else {
    // The director's first listed animator is preferred; the search through the customer's
    // children is the fallback when the list is empty or its entry is null.
    Animator* animator = !director.customerAnima.empty() ? director.customerAnima[0].get() : nullptr;
    if (!animator) animator = front->GetComponentInChildren<Animator>(true);
    if (animator)
      animator->SetInteger("stateNum", grade);
    else
      Log::Error("chopping board: the front customer has no animator");
    if (auto* faces = front->GetComponentInChildren<AnimaController>(true))
      faces->SettleFace();
    else
      Log::Error("chopping board: the front customer has no faces");
  }
  director.CameraMove(kSettledView);
}

void PartTwoChopOnTrigger::SettleHumanStateFinish() {
  GameManager& director = Director();
  if (CanvasOnClick* hud = Hud()) hud->Settle();
  GameObject* front = director.customer ? director.customer->GetChild(0) : nullptr;
  if (!front) {
    Log::Error("chopping board: no front customer to take the sandwich");
    return;
  }
  GameObject& hands = ChildAt(*director.camAngle, kHandsPose);
  // The parent changes first because the tweens below are local: the hands pose's local values are
  // applied relative to the customer, not to camAngle.
  cutModel->SetParent(front, true);
  DOLocalMove(cutModel.get(), hands.localPosition(), kHandOverSeconds);
  DOLocalRotateQuaternion(cutModel.get(), hands.localRotation(), kHandOverSeconds);
}

}  // namespace bistrova
