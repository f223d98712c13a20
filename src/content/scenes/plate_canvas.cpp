#include "content/scenes/plate_canvas.h"

#include <string>

#include "content/scenes/hud_motion.h"
#include "content/scenes/kit.h"
#include "core/foods_type.h"
#include "platform/animator.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr int kEntriesPerPage = 9;

void Entry(GameObject* page, int index) {
  const int row = index < 5 ? 0 : 1;
  const int column = row == 0 ? index : index - 5;
  const float x = row == 0 ? -380.0f + 190.0f * static_cast<float>(column) : -285.0f + 190.0f * static_cast<float>(column);
  GameObject* entry = Rect(page, std::string(kFoodsTypeNames[static_cast<size_t>(index)]), {x, row == 0 ? 95.0f : -95.0f},
                           {170, 170});
  AddImage(entry, "UI/plate_slot");
  AddImage(Rect(entry, "Icon", {0, 0}, {130, 130}), "Foodicon/" + std::string(kFoodsTypeNames[static_cast<size_t>(index)]))
      ->raycastTarget = false;
  // The drag hint of the first order's tutorial.
  GameObject* hint = Rect(entry, "Hint", {30, -54}, {120, 120});
  AddImage(hint, "UI/finger")->raycastTarget = false;
  hint->AddComponent<Animator>()->runtimeAnimatorController = DragFoodMotion();
  hint->SetActive(false);
}

}  // namespace

GameObject* BuildPlateCanvas() {
  GameObject* canvas = ScreenCanvas("PlateCanvas", 5);
  GameObject* panel = Pinned(canvas, "Image", {0.5f, 0}, {0, 630}, {1020, 430});
  AddImage(panel, "UI/panel", kWhite, ImageType::Sliced);
  GameObject* list = Fill(panel, "FoodList", 12);
  GameObject* viewport = Fill(list, "Viewport");
  viewport->AddComponent<RectMask2D>();
  GameObject* content = Fill(viewport, "Content");
  for (int i = 0; i < kEntriesPerPage; ++i) Entry(content, i);

  GameObject* finger = Rect(canvas, "finger", {-330, -325}, {200, 200});
  AddImage(finger, "UI/finger")->raycastTarget = false;
  finger->AddComponent<Animator>()->runtimeAnimatorController = DragToPlateMotion();
  finger->SetActive(false);

  canvas->SetActive(false);
  return canvas;
}

}  // namespace bistrova::content
