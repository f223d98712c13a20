/*
 * Makes each dish of the order a drop target for one ingredient. Start reads which ingredient the
 * dish asks for and shows its picture. While a carried model touches the dish, OnTriggerStay
 * reports the contact in the director's isTrigger; once OnDragModel has set isUp on release, the
 * next physics step places the model, marks it right or wrong and has the director check for a
 * full plate. A filled dish gives up its body and trigger, and FoodDestroy puts both back along
 * with the request picture. The dishes and the drag source share isUp and isTrigger through the
 * director.
 */
#include "order/part_one_basket.h"

#include <cmath>
#include <string_view>

#include "core/foods_type.h"
#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/food_type.h"
#include "order/game_manager.h"
#include "order/model.h"
#include "order/on_drag_model.h"
#include "platform/ui/focus_ring.h"
#include "platform/camera.h"
#include "platform/comfort.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene_lookup.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace bistrova {

namespace {

constexpr Vec3 kOnDish{0, 0.001f, 0};

constexpr SceneLookup kScene{"PartOneBasket"};

GameManager* Director() { return kScene.Optional(GameManager::gmInstence, "order director"); }

void Play(AudioClipPtr SoundManager::*clip) {
  if (SoundManager* sounds = SoundManager::SoundInhere.get())
    sounds->PlaySound(sounds->*clip);
  else
    Log::Error("PartOneBasket: no sound player");
}

void PlayEffect(GameObject* effect, std::string_view what) {
  ParticleSystem* particles = effect ? effect->GetComponent<ParticleSystem>() : nullptr;
  if (particles)
    particles->Play();
  else
    Log::Error("PartOneBasket: the dish has no " + std::string(what) + " effect");
}

void ShowMark(GameObject& label, std::string_view mark) {
  if (GameObject* o = label.FindChild(mark))
    o->SetActive(true);
  else
    Log::Error("PartOneBasket: the dish label has no \"" + std::string(mark) + "\"");
}

// A wrong ingredient leaves the dish's request in sight as a small badge at the label's
// corner, so the player sees what belongs there; a removal brings it back whole.
constexpr Vec3 kBadgeAt{-30, 30, 0};
constexpr float kBadgeScale = 0.5f;
constexpr float kBadgeSeconds = 0.25f;

// Once from side to side, dying away, and back at rest exactly.
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeMetres = 0.025f;
constexpr float kShakeSwings = 3;

void ShakeOnce(GameObject& dish) {
  Ref<GameObject> shaken = &dish;
  const Vec3 rest = dish.localPosition();
  // Under reduced motion a single small nudge to the side and back says the same.
  const bool reduced = Comfort::Reduced();
  DOFloat(
      0, 1, kShakeSeconds,
      [shaken, rest, reduced](float t) {
        if (!shaken) return;
        // The (1 - t) factor brings the three waves down to zero at t = 1; the first peak, near t
        // = 1/12, is about 0.023. The reduced form is one half wave of at most 0.0075.
        const float swing = reduced ? std::sin(t * 3.14159265f) * kShakeMetres * 0.3f
                                    : std::sin(t * kShakeSwings * 2 * 3.14159265f) * (1 - t) * kShakeMetres;
        shaken->SetLocalPosition(rest + Vec3{swing, 0, 0});
      },
      &dish)
      .SetEase(Ease::Linear);
}

Image* IconOf(GameObject* label) {
  GameObject* icon = label ? label->GetChild(0) : nullptr;
  return icon ? icon->GetComponent<Image>() : nullptr;
}

}  // namespace

void PartOneBasket::Start() {
  plateCanvas = gameObject()->GetChild(0);
  if (plateCanvas)
    if (auto* canvas = plateCanvas->GetComponent<Canvas>()) canvas->worldCamera = Camera::main();
  if (GameManager* gm = Director()) basketGameData = gm->gameData;
  SetFoodPicture();
  // Keys and gamepads drop a carried model here: the finger goes where the model, carried
  // above it at the drag height, hangs over the dish.
  if (!gameObject()->GetComponent<FocusTarget>()) {
    auto* target = gameObject()->AddComponent<FocusTarget>();
    target->aim = [dish = Ref<GameObject>(gameObject())](Vec2& p) {
      const GameManager* gm = Director();
      const Camera* camera = Camera::main();
      if (!dish || !gm || !gm->plate || !camera) return false;
      const Vec3 at = dish->position();
      const Vec3 s = camera->WorldToScreenPoint({at.x, gm->plate->position().y + OnDragModel::kDragHeight, at.z});
      if (s.z <= 0) return false;
      // The drag adds the same lift: a model point at y 500 with a lift of 80 gives a finger at
      // 420, which the drag raises to 500 again.
      p = {s.x, s.y - OnDragModel::LiftPixels()};
      return true;
    };
  }
}

void PartOneBasket::SetFoodPicture() {
  if (!basketGameData) return;
  const int i = gameObject()->GetSiblingIndex();
  const std::vector<int>& order = basketGameData->foodCountNum;
  const std::vector<std::string>& names = basketGameData->foodName;
  if (i < 0 || static_cast<size_t>(i) >= order.size() || order[static_cast<size_t>(i)] < 0 ||
      static_cast<size_t>(order[static_cast<size_t>(i)]) >= names.size()) {
    Log::Error("PartOneBasket: dish " + std::to_string(i) + " has no ingredient in the order");
    return;
  }
  // The dish's place among its siblings picks the order entry, and that entry picks the name: on
  // the first day dish 1 gets the name of avocado.
  foodTypeName = names[static_cast<size_t>(order[static_cast<size_t>(i)])];
  foodName = "Foodicon/plateFood/" + foodTypeName;
  if (Image* icon = IconOf(plateCanvas.get()))
    icon->sprite = Resources::LoadSprite(foodName);
  else
    Log::Error("PartOneBasket: the dish label has no icon");
}

void PartOneBasket::OnTriggerStay(Collider& other) {
  GameObject* food = other.gameObject();
  // Only a model still on the finger counts: not a placed one, nor one being taken off.
  Model* follower = HeldModel(*food);
  if (!follower) return;
  GameManager* gm = Director();
  if (!gm) return;
  // Must come before the release test: OnEndDrag calls TurnBack at once, and this flag, set in an
  // earlier step, is what keeps the model from flying back.
  gm->isTrigger = true;
  if (!gm->isUp) return;

  GameObject& dish = *gameObject();
  // Leaving the holder keeps the model out of TurnBack, which sends back whatever is still there,
  // and adds the child by which PlateGetChild counts the dish as filled.
  food->SetParent(&dish);
  food->SetLocalPosition(kOnDish);
  foodImage = IconOf(plateCanvas.get());
  const FoodType* type = food->GetComponent<FoodType>();
  const bool right = type && FoodsTypeName(type->foodType) == foodTypeName;
  if (foodImage) {
    if (right) {
      foodImage->color.a = 0;
    } else {
      GameObject* icon = foodImage->gameObject();
      DOLocalMove(icon, kBadgeAt, kBadgeSeconds).SetEase(Ease::OutBack);
      DOScale(icon, kBadgeScale, kBadgeSeconds).SetEase(Ease::OutBack);
    }
  }
  Ref<GameObject> placed = food;
  // Two loops go up to 1.2 and back, 0.5 s each, then another 0.5 s settles the scale at exactly
  // 1.0.
  DOScale(food, 1.2f, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).OnComplete([placed] {
    if (placed) DOScale(placed.get(), 1.0f, 0.5f).SetEase(Ease::InBack);
  });

  // From here HeldModel gives null, so no dish takes the model again, and its follower stops
  // pulling it back to the finger.
  Destroy(follower);
  if (auto* body = dish.GetComponent<Rigidbody>()) Destroy(body);
  if (auto* trigger = dish.GetComponent<CapsuleCollider>()) trigger->SetEnabled(false);

  GameObject* label = plateCanvas.get();
  if (right) {
    isRight = true;
    if (label) ShowMark(*label, "Currect");
    Play(&SoundManager::correctClip);
    PlayEffect(dish.FindChild("blow"), "\"blow\"");
  } else {
    isRight = false;
    if (label) ShowMark(*label, "Wrong");
    Play(&SoundManager::warnClip);
    ShakeOnce(dish);
  }

  if (CanvasOnClick* hud = CanvasOnClick::instence.get())
    hud->OpenCloseNextBtn(true);
  else
    Log::Error("PartOneBasket: no interface controller to show the Next button");
  // Comes after the model is a child and isRight is set, since a full plate is counted and scored
  // in this call, and after the Next button is shown, since a full plate hides it again.
  gm->AddDragComponent("Full");
  // Left true, it would let the next dragged model be placed on the first dish it brushed, with
  // the finger still down.
  gm->isUp = false;
  gm->isTrigger = false;
}

void PartOneBasket::OnTriggerExit(Collider& other) {
  if (!HeldModel(*other.gameObject())) return;
  GameManager* gm = Director();
  if (!gm) return;
  // Sliding from this dish straight onto the next one reports both in the same physics
  // step, in no set order: the model still touches a dish.
  if (gm->plate)
    for (int i = 0; i < gm->plate->childCount(); ++i) {
      // A filled dish has its trigger disabled, so only another dish that is still open can keep
      // the contact.
      const GameObject* dish = gm->plate->GetChild(i);
      const auto* trigger = dish->GetComponent<CapsuleCollider>();
      if (dish != gameObject() && trigger && trigger->isActiveAndEnabled() && Physics::Overlap(*trigger, other)) return;
    }
  gm->isTrigger = false;
}

void PartOneBasket::FoodDestroy() {
  Play(&SoundManager::destroyClip);
  curBtn = gameObject();
  curBtn = EventSystem::currentSelectedGameObject();
  // The dish is found two parents up from the pressed button, so it need not be the one this
  // component sits on.
  GameObject* dish = curBtn && curBtn->parent() ? curBtn->parent()->parent() : nullptr;
  GameObject* food = dish ? dish->GetChild(3) : nullptr;
  if (!food) {
    Log::Error("PartOneBasket: the removal button found no ingredient to take off");
    return;
  }
  DOScale(food, 0.0f, kRemoveSeconds).SetEase(Ease::Linear);
  Destroy(food, kRemoveSeconds);
  PlayEffect(dish->GetChild(2), "removal");

  PartOneBasket* basket = dish->GetComponent<PartOneBasket>();
  if (basket) basket->leavingFood = food;
  // Undoes both forms of placement: the fade restores the icon hidden for a right ingredient,
  // while the move and scale bring the badge of a wrong one back to the zero position at full
  // size.
  if (Image* icon = basket ? basket->foodImage.get() : nullptr) {
    DOColor(
        icon, [icon] { return icon->color; }, [icon](Color c) { icon->color = c; }, Color::White(), kRemoveSeconds);
    DOLocalMove(icon->gameObject(), Vec3{}, kRemoveSeconds);
    DOScale(icon->gameObject(), 1.0f, kRemoveSeconds);
  }

  // Gives back what the placement removed, so the dish can take another model; being kinematic,
  // the body is not moved by physics.
  dish->AddComponent<Rigidbody>()->isKinematic = true;
  if (auto* trigger = dish->GetComponent<CapsuleCollider>()) trigger->SetEnabled(true);
  curBtn->SetActive(false);
  // The correction counts: a close waiting for the full plate must not take the dish empty.
  if (GameManager* gm = Director()) gm->DishEmptied();
}

}  // namespace bistrova
