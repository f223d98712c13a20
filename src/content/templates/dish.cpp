// "dish": one saucer on the plate. It takes an ingredient through its trigger and shows the
// ingredient it asks for on a small label above it.
//   child 0  the label (world-space canvas): 0 icon, "Currect", "Wrong" (the removal
//            button: its press covers the dish, its cross sits at the label's corner)
//   child 1  "blow", the burst for a right placement
//   child 2  "Puff", the burst for a removal
// The saucer's well is at the dish's origin, so an ingredient put there rests on it; its
// foot reaches down to the plate.
#include "content/food/food_meshes.h"
#include "content/scenes/kit.h"
#include "content/templates/templates.h"
#include "order/game_manager.h"
#include "order/model.h"
#include "order/part_one_basket.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr float kDishDiameter = 0.24f;

// Foot on the plate 0.018 below the origin, well at the origin, rim a little above it.
food::MeshPtr Saucer() {
  return food::CachedMesh("dish.saucer", [] {
    const float r = kDishDiameter * 0.5f;
    food::Sweep round;
    round.fromDeg = 0;
    round.toDeg = 360;
    round.segments = 40;
    round.ends = false;
    round.creaseDeg = 50;
    return food::Lathe({{0, -0.018f},
                        {r * 0.7f, -0.018f},
                        {r * 0.74f, -0.012f},
                        {r, 0.004f},
                        {r * 1.01f, 0.01f},
                        {r * 0.95f, 0.012f},
                        {r * 0.8f, 0.003f},
                        {r * 0.7f, 0},
                        {0, 0}},
                       round);
  });
}

struct PressArea {
  Vec2 centre, size;
};
constexpr PressArea kWrongPress{{0, -48}, {130, 100}};

void Label(GameObject& dish, PartOneBasket& basket) {
  GameObject* label = Node(&dish, "Label", {0, 0.2f, 0.02f}, {58, 0, 0});
  label->rect().sizeDelta = {100, 100};
  label->SetLocalScale({0.0023f, 0.0023f, 0.0023f});
  auto* canvas = label->AddComponent<Canvas>();
  canvas->renderMode = CanvasMode::WorldSpace;
  // A blank badge until the dish shows what it asks for.
  Image* icon = AddImage(Rect(label, "Icon", {0, 0}, {100, 100}), "UI/plate_slot");
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  GameObject* right = Rect(label, "Currect", {34, -34}, {46, 46});
  AddImage(right, "UI/check")->raycastTarget = false;
  right->SetActive(false);
  // The cross takes its press over the whole dish below the label (the label sits above
  // its dish on the screen): a tap on the wrong ingredient takes it off. Only as high as
  // the rows of dishes are apart, so a dish's press never lies over its neighbour's.
  GameObject* wrong = Rect(label, "Wrong", kWrongPress.centre, kWrongPress.size);
  AddImage(wrong, "UI/circle", Color(1, 1, 1, 0));
  GameObject* badge = Rect(wrong, "Badge", Vec2{34, -34} - kWrongPress.centre, {58, 58});
  AddImage(badge, "UI/circle", kWhite)->raycastTarget = false;
  AddImage(Rect(badge, "Cross", {0, 0}, {44, 44}), "UI/cross")->raycastTarget = false;
  Ref<PartOneBasket> owner = &basket;
  wrong->AddComponent<Button>()->onClick.AddListener([owner] {
    if (owner) owner->FoodDestroy();
  });
  wrong->SetActive(false);
}

// The dish's two effects: a golden blow when a food lands, a grey puff when one is removed.
constexpr BurstLook kBlow{30, 0.7f, 1.6f, 60, 3.0f, 0.03f, Color::Hex(0xFFE066), Color(0.5f, 1.0f, 0.5f, 0)};
constexpr BurstLook kPuff{
    16, 0.7f, 0.8f, 60, 3.0f, 0.03f, Color(0.95f, 0.95f, 0.95f, 0.9f), Color(0.7f, 0.7f, 0.7f, 0)};

// Lights the saucer while the finger carries an ingredient over it, so the player sees
// where it will land; only an empty dish (its trigger on) lights.
class DishHighlight : public Behaviour {
 public:
  void Update() override {
    MeshRenderer* bowl = gameObject()->GetComponent<MeshRenderer>();
    if (!bowl) return;
    const bool lit = Over();
    bowl->color = lit ? kLit : kWhite;
    bowl->emission = lit ? 0.45f : 0.0f;
  }

 private:
  static constexpr Color kLit = Color::Hex(0xFFD75E);
  bool Over() const {
    const auto* trigger = gameObject()->GetComponent<CapsuleCollider>();
    GameManager* director = GameManager::gmInstence.get();
    if (!trigger || !trigger->enabled() || !director || !director->parentTransform) return false;
    const Vec3 at = gameObject()->position();
    const GameObject& held = *director->parentTransform;
    for (int i = 0; i < held.childCount(); ++i) {
      const GameObject* model = held.GetChild(i);
      if (!HeldModel(*model)) continue;
      const Vec3 d = model->position() - at;
      if (d.x * d.x + d.z * d.z < kReach * kReach) return true;
    }
    return false;
  }
  static constexpr float kReach = kDishDiameter * 0.7f;
};

void BuildDish(GameObject& dish) {
  auto* bowl = dish.AddComponent<MeshRenderer>();
  bowl->shape = MeshShape::Custom;
  bowl->mesh = Saucer();
  bowl->color = kWhite;
  bowl->glossiness = 0.7f;
  auto* body = dish.AddComponent<Rigidbody>();
  body->isKinematic = true;
  auto* trigger = dish.AddComponent<CapsuleCollider>();
  trigger->isTrigger = true;
  trigger->radius = kDishDiameter * 0.5f;
  trigger->height = 0.3f;
  trigger->direction = 1;
  trigger->center = {0, 0.1f, 0};
  Label(dish, *dish.AddComponent<PartOneBasket>());
  dish.AddComponent<DishHighlight>();
  AddBurst(Node(&dish, "blow", {0, 0.05f, 0}), kBlow);
  AddBurst(Node(&dish, "Puff", {0, 0.05f, 0}), kPuff);
}

}  // namespace

void RegisterTemplates(ResourceStore& store) { store.RegisterPrefab(kDishTemplate, Prefab{kDishTemplate, BuildDish}); }

}  // namespace bistrova::content
