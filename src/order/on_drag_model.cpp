/*
 * Turns a drag on a list entry into an ingredient model carried on a level plane above the plate.
 * The drag only moves the follower's target point, and the follower moves the model. At release
 * the outcome is settled with the dishes through the director's two flags: isTrigger says a dish
 * is touched, isUp that the finger has let go. FixedUpdate clears up a release that no dish
 * answered.
 */
#include "order/on_drag_model.h"

#include "core/foods_type.h"
#include "order/food_type.h"
#include "order/game_manager.h"
#include "order/model.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene_lookup.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace bistrova {

namespace {

constexpr float kFlyBackSeconds = 0.5f;

constexpr SceneLookup kScene{"OnDragModel"};

GameManager* Director() { return kScene.Optional(GameManager::gmInstence, "order director"); }

Camera* MainCamera() {
  Camera* camera = Camera::main();
  if (!camera) Log::Error("OnDragModel: no main camera to drag in");
  return camera;
}

// A screen-space canvas lays its elements out in screen pixels.
Vec2 ScreenPointOf(const GameObject& element, const Camera& camera) {
  const Vec3 p = element.position();
  const Canvas* canvas = element.GetComponentInParent<Canvas>();
  if (canvas && canvas->renderMode == CanvasMode::WorldSpace) {
    const Vec3 s = camera.WorldToScreenPoint(p);
    return {s.x, s.y};
  }
  return {p.x, p.y};
}

}  // namespace

void OnDragModel::Start() {
  // If the director is not there yet, InstantiateFoodModel asks for it again.
  if (GameManager* gm = Director()) parent = gm->parentTransform;
}

bool OnDragModel::PlanePoint(const Camera& camera, Vec2 screen, Vec3& out) const {
  GameManager* gm = Director();
  if (!gm || !gm->plate) {
    Log::Error("OnDragModel: no plate to carry the model over");
    return false;
  }
  const float height = gm->plate->position().y + dragHeight;
  const Ray ray = camera.ScreenPointToRay(screen);
  // The ray has to point down. The small margin also keeps the division below away from zero.
  if (ray.direction.y > -1e-4f) return false;
  // From a camera at height 5 to a plane at height 1 with a downward slope of -0.8, the distance
  // is (1 - 5) / -0.8 = 5 along the ray.
  out = ray.origin + ray.direction * ((height - ray.origin.y) / ray.direction.y);
  return true;
}

void OnDragModel::OnBeginDrag(PointerEventData& e) {
  Camera* camera = MainCamera();
  if (!camera) return;
  const Vec2 entry = ScreenPointOf(*gameObject(), *camera);
  Vec3 entryPoint, fingerPoint;
  if (!PlanePoint(*camera, entry, entryPoint) || !PlanePoint(*camera, e.position, fingerPoint)) {
    Log::Error("OnDragModel: the camera does not look down on the plate; no model to drag");
    return;
  }
  depth = {entry.x, entry.y, camera->WorldToScreenPoint(entryPoint).z};
  directPos = {e.position.x, e.position.y, camera->WorldToScreenPoint(fingerPoint).z};
  // OnDrag adds this to the finger's plane point, so a finger at its starting point holds the
  // model at the entry's point.
  offset = entryPoint - fingerPoint;
  currentButton = EventSystem::currentSelectedGameObject();
  if (!currentButton) currentButton = gameObject();
  // Has to come last: it reads directPos as the screen point set above and turns it into the world
  // point that TurnBack flies to.
  InstantiateFoodModel();
}

// On each failure it returns before isInstant is raised, so OnDrag has nothing to move.
void OnDragModel::InstantiateFoodModel() {
  const FoodType* type = currentButton ? currentButton->GetComponent<FoodType>() : nullptr;
  if (!type) {
    Log::Error("OnDragModel: the dragged entry has no FoodType");
    return;
  }
  foodName = "FoodPrefabs/" + std::string(FoodsTypeName(type->foodType));
  Camera* camera = MainCamera();
  if (!camera) return;
  directPos = camera->ScreenToWorldPoint(directPos);  // the plane point where the drag began
  if (!parent)
    if (GameManager* gm = Director()) parent = gm->parentTransform;
  const Prefab* prefab = Resources::LoadPrefab(foodName);
  if (!prefab || !parent) {
    Log::Error("OnDragModel: cannot make the model \"" + foodName + "\"");
    return;
  }
  GameObject* made = Instantiate(*prefab, parent.get());
  made->SetPosition(directPos);
  // The follower writes its own point to the model every frame, so the move above would not last
  // without this.
  if (Model* follower = HeldModel(*made)) follower->curVector = directPos;
  model = made;
  isInstant = true;
}

void OnDragModel::OnDrag(PointerEventData& e) {
  if (!isInstant || !model) return;
  Model* follower = HeldModel(*model);
  Camera* camera = Camera::main();
  Vec3 point;
  if (!follower || !camera || !PlanePoint(*camera, e.position, point)) return;
  follower->curVector = point + offset;
}

void OnDragModel::OnEndDrag(PointerEventData&) {
  isInstant = false;
  GameManager* gm = Director();
  if (!gm) return;
  // Raised before TurnBack, which lowers it again if the model goes back. Over a dish it stays
  // raised, and the dish's next OnTriggerStay takes the model.
  gm->isUp = true;
  Log::Info(std::string("isUp") + (gm->isUp ? "True" : "False"));
  TurnBack();
  // Lowered only after TurnBack has read it; a dish still touched raises it again in the next
  // physics step.
  gm->isTrigger = false;
  // False when TurnBack has just sent the model off, because its follower is then marked for
  // removal.
  awaitingDish_ = model && HeldModel(*model);
  stepsSinceRelease_ = 0;
}

void OnDragModel::FixedUpdate() {
  if (!awaitingDish_) return;
  if (!model || !HeldModel(*model)) {
    awaitingDish_ = false;  // a dish took it, or it is flying back
    return;
  }
  // The physics step after the release places it; the next round finds it still here.
  if (stepsSinceRelease_++ < 1) return;
  // Reached in the second round: the first found the counter at 0 and returned, this one found 1.
  awaitingDish_ = false;
  // The dish it last touched was left in the very frame of the release: no dish takes it,
  // so it goes back like any model let go over the floor.
  if (GameManager* gm = Director()) gm->isTrigger = false;
  TurnBack();
}

// Does nothing while a dish is touched, which leaves the model and isUp for that dish.
void OnDragModel::TurnBack() {
  GameManager* gm = Director();
  if (!gm || !parent || parent->childCount() == 0 || gm->isTrigger) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject* child = parent->GetChild(i);
    // Every model the holder still has flies back, none held in place by its follower.
    if (Model* follower = HeldModel(*child)) Destroy(follower);
    DOMove(child, directPos, kFlyBackSeconds);
    // The delayed removal leaves the child in the holder during the loop, so the indices stay
    // valid.
    Destroy(child, kFlyBackSeconds);
  }
  // Left raised, it would let a dish take the next model while the finger still carries it.
  gm->isUp = false;
}

}  // namespace bistrova
