#include "order/on_drag_model.h"

#include "core/foods_type.h"
#include "order/food_type.h"
#include "order/game_manager.h"
#include "order/model.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/screen_layout.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene_lookup.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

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

// Above every canvas of the interface.
constexpr int kGhostLayerOrder = 1000;
constexpr float kGhostDp = 64;

// The layer the carried pictures are drawn on, made once per scene.
GameObject* GhostLayer() {
  if (GameObject* layer = GameObject::FindByName("DragLayer")) return layer;
  GameObject* layer = GameObject::Create("DragLayer");
  auto* canvas = layer->AddComponent<Canvas>();
  canvas->renderMode = CanvasMode::ScreenSpace;
  canvas->sortingOrder = kGhostLayerOrder;
  return layer;
}

// Whether a screen-space element of the interface lies over the screen point.
bool InterfaceAt(Vec2 screen) {
  const EventSystem* events = EventSystem::current();
  if (!events) return false;
  std::vector<RaycastResult> hits;
  events->RaycastAll(screen, hits);
  for (const RaycastResult& hit : hits)
    if (hit.canvas && hit.canvas->renderMode == CanvasMode::ScreenSpace && hit.canvas->sortingOrder < kGhostLayerOrder)
      return true;
  return false;
}

void ShowModel(GameObject& model, bool shown) {
  std::vector<MeshRenderer*> meshes;
  model.GetComponentsInChildren(meshes, true);
  for (MeshRenderer* mesh : meshes) mesh->SetEnabled(shown);
}

}  // namespace

float OnDragModel::LiftPixels() {
  const Engine& engine = Engine::Current();
  return kLiftDp * screen_layout::PixelsPerDp(engine.screenWidth(), engine.screenHeight());
}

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
  const Vec2 lifted = e.position + Vec2{0, LiftPixels()};
  if (!PlanePoint(*camera, entry, entryPoint) || !PlanePoint(*camera, lifted, fingerPoint)) {
    Log::Error("OnDragModel: the camera does not look down on the plate; no model to drag");
    return;
  }
  depth = {entry.x, entry.y, camera->WorldToScreenPoint(entryPoint).z};
  // Made above the finger rather than at the entry: it comes out of the list into view.
  directPos = {lifted.x, lifted.y, camera->WorldToScreenPoint(fingerPoint).z};
  offset = Vec3{};
  currentButton = EventSystem::currentSelectedGameObject();
  if (!currentButton) currentButton = gameObject();
  InstantiateFoodModel();
}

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
  if (Model* follower = HeldModel(*made)) follower->curVector = directPos;
  model = made;
  isInstant = true;
  ShowOverInterface(*camera);
}

void OnDragModel::ShowOverInterface(const Camera& camera) {
  if (!model) return HideGhost();
  const Vec3 at = camera.WorldToScreenPoint(model->position());
  const Vec2 screen{at.x, at.y};
  const bool covered = isInstant && InterfaceAt(screen);
  ShowModel(*model, !covered);
  if (!covered) return HideGhost();
  if (!ghost_) {
    GameObject* ghost = GameObject::Create("Ghost", GhostLayer());
    auto* image = ghost->AddComponent<Image>();
    image->raycastTarget = false;
    image->preserveAspect = true;
    ghost_ = ghost;
  }
  const Engine& engine = Engine::Current();
  const float side = kGhostDp * screen_layout::PixelsPerDp(engine.screenWidth(), engine.screenHeight());
  ghost_->rect().sizeDelta = {side, side};
  if (auto* image = ghost_->GetComponent<Image>()) {
    const FoodType* type = currentButton ? currentButton->GetComponent<FoodType>() : nullptr;
    if (type) image->sprite = Resources::LoadSprite("Foodicon/" + std::string(FoodsTypeName(type->foodType)));
  }
  ghost_->SetPosition({screen.x, screen.y, 0});
  ghost_->SetActive(true);
}

void OnDragModel::HideGhost() {
  if (ghost_) ghost_->SetActive(false);
}

void OnDragModel::OnDrag(PointerEventData& e) {
  if (!isInstant || !model) return;
  Model* follower = HeldModel(*model);
  Camera* camera = Camera::main();
  Vec3 point;
  if (!follower || !camera || !PlanePoint(*camera, e.position + Vec2{0, LiftPixels()}, point)) return;
  follower->curVector = point + offset;
  // Where it stands this frame (the follower moves it at its own update).
  model->SetPosition(follower->curVector);
  ShowOverInterface(*camera);
}

void OnDragModel::OnEndDrag(PointerEventData&) {
  isInstant = false;
  HideGhost();
  if (model) ShowModel(*model, true);
  GameManager* gm = Director();
  if (!gm) return;
  gm->isUp = true;
  Log::Info(std::string("isUp") + (gm->isUp ? "True" : "False"));
  TurnBack();
  gm->isTrigger = false;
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
