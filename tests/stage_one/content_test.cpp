// The authored pieces stage one and the cut rely on: every ingredient model with its two
// halves, and the paged ingredient list with the tutorial's hint.
#include <string>

#include "content/food/food_models.h"
#include "order/on_drag_model.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "stage_one_support.h"

namespace bistrova::testing_support {
namespace {

// Boots the game, then checks authored content against the FoodsType enum, whose numeric order
// drives both tests. One test instantiates each ingredient prefab by its type name and measures
// its two halves in the model's own space, so that they meet at x = 0. The other walks the plate
// canvas by child path and index, so renaming or reordering those objects breaks it even if the
// screen looks the same.
class StageOneContent : public BootTest {
 public:
  void SetUp() override { Boot(Options(), {}, 1); }
};

// Where a half's drawn pieces sit across the cut, in the model's own space.
void SpanAcrossTheCut(const GameObject& model, const GameObject& half, float& minX, float& maxX) {
  // The results only ever widen minX and maxX, so the caller must seed them with an inverted
  // range.
  std::vector<MeshRenderer*> meshes;
  half.GetComponentsInChildren<MeshRenderer>(meshes, true);
  // Combined with each mesh's local-to-world matrix below, this cancels the model's own placement
  // but keeps the offsets of the half and its pieces.
  const Mat4 toModel = model.worldToLocalMatrix();
  for (const MeshRenderer* m : meshes) {
    const Mat4 local = toModel * m->gameObject()->localToWorldMatrix();
    if (m->shape == MeshShape::Custom) {
      for (const Vec3& p : m->mesh->positions) {
        const float x = local.MultiplyPoint3x4(p).x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    } else {
      // Other shapes count by their origin alone, not their extent. A half made of one such piece
      // gives min == max and fails the strict "draws something" check.
      const float x = local.MultiplyPoint3x4({}).x;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  }
}

TEST_F(StageOneContent, EveryIngredientModelHasTwoHalvesEitherSideOfTheCut) {
  for (int f = 0; f < kFoodsTypeCount; ++f) {
    const auto type = static_cast<FoodsType>(f);
    const std::string name(FoodsTypeName(type));
    SCOPED_TRACE(name);
    // The path is built from the type's name, so the prefab's name must match it exactly.
    const Prefab* prefab = engine().resources().LoadPrefab("FoodPrefabs/" + name);
    ASSERT_NE(prefab, nullptr);
    GameObject* model = Instantiate(*prefab);
    EXPECT_EQ(model->name, name + "(Clone)");
    ASSERT_TRUE(model->GetComponent<FoodType>());
    EXPECT_EQ(model->GetComponent<FoodType>()->foodType, type);
    EXPECT_TRUE(model->GetComponent<Model>());
    auto* box = model->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isTrigger);
    // About a dish across, standing on its origin.
    EXPECT_LE(std::max(box->size.x, box->size.z), 0.26f);
    EXPECT_GE(box->center.y - box->size.y * 0.5f, -1e-6f);

    ASSERT_EQ(model->childCount(), 2) << "the cut separates child 0 and child 1";
    // Inverted on purpose: a half with no meshes keeps min 1 and max -1, and so fails min < max.
    float min0 = 1, max0 = -1, min1 = 1, max1 = -1;
    SpanAcrossTheCut(*model, *model->GetChild(0), min0, max0);
    SpanAcrossTheCut(*model, *model->GetChild(1), min1, max1);
    EXPECT_LT(min0, max0) << "half 0 draws something";
    EXPECT_LT(min1, max1) << "half 1 draws something";
    EXPECT_LE(max0, 1e-4f) << "half 0 lies at x <= 0";
    EXPECT_GE(min1, -1e-4f) << "half 1 lies at x >= 0";
    Destroy(model);
  }
  engine().Step(0);
}

TEST_F(StageOneContent, TheListHoldsEveryIngredientOnThreePagesInOrder) {
  GameObject* canvas = CanvasOnClick::instence->plateCanvas.get();
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(canvas->GetComponent<PlatePage>());
  ASSERT_TRUE(canvas->Find("Image/Left") && canvas->Find("Image/Right"));
  GameObject* viewport = canvas->Find("Image/FoodList/Viewport");
  ASSERT_NE(viewport, nullptr);
  ASSERT_EQ(viewport->childCount(), 3);
  EXPECT_EQ(viewport->GetChild(0)->name, "Content");
  for (int p = 0; p < 3; ++p) {
    GameObject* page = viewport->GetChild(p);
    // Paging switches whole pages on and off, so exactly one may start active.
    EXPECT_EQ(page->activeSelf(), p == 0);
    ASSERT_EQ(page->childCount(), 9) << "page " << p;
    for (int i = 0; i < 9; ++i) {
      GameObject* entry = page->GetChild(i);
      // Page 2, entry 4 is type 2 * 9 + 4 = 22. Entry() in the support header relies on the same
      // layout when it divides by 9 to find the page.
      const auto type = static_cast<FoodsType>(p * 9 + i);
      SCOPED_TRACE(entry->name);
      ASSERT_TRUE(entry->GetComponent<FoodType>());
      EXPECT_EQ(entry->GetComponent<FoodType>()->foodType, type);
      EXPECT_TRUE(entry->GetComponent<OnDragModel>());
      auto* icon = entry->GetComponent<Image>();
      ASSERT_TRUE(icon && icon->sprite);
      EXPECT_EQ(icon->sprite->name, "Foodicon/" + std::string(FoodsTypeName(type)));
      EXPECT_TRUE(icon->raycastTarget);
    }
  }
  // The tutorial's two pointers, hidden until the first order shows them.
  struct Pointer {
    GameObject* object;
    const char* trigger;
  };
  // The first pointer hangs under entry 0 of the first page, the second directly under the canvas.
  for (const Pointer& p : {Pointer{viewport->Find("Content")->GetChild(0)->GetChild(1), "DragFood"},
                           Pointer{canvas->FindChild("finger"), "DragFoodToPlate"}}) {
    SCOPED_TRACE(p.trigger);
    ASSERT_NE(p.object, nullptr);
    EXPECT_FALSE(p.object->activeSelf());
    auto* animator = p.object->GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->runtimeAnimatorController);
    const AnimatorParameter* trigger = animator->runtimeAnimatorController->FindParameter(p.trigger);
    ASSERT_TRUE(trigger);
    // A parameter of the right name but another type, such as a bool, fails here.
    EXPECT_EQ(trigger->type, AnimatorParameter::Type::Trigger);
  }
}

}  // namespace
}  // namespace bistrova::testing_support
