/*
 * Builds the stage-one canvas in order: the panel with its masked viewport, then the food list,
 * then the animated finger, so that the finger is a later child than the panel. The finger is
 * switched off separately from the canvas, so showing the canvas does not show it.
 */
#include "content/scenes/plate_canvas.h"

#include "content/scenes/food_list.h"
#include "content/scenes/hud_motion.h"
#include "content/scenes/kit.h"
#include <algorithm>

#include "platform/animator.h"
#include "platform/screen_layout.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

// Down at the bottom on a wide screen.
class FoodPanelPlace : public Behaviour {
 public:
  void Update() override {
    const PixelRect area = SafeArea::Get();
    const Vec3 at = gameObject()->localPosition();
    gameObject()->SetLocalPosition({at.x, area.width > area.height ? kFoodPanelWideY : kFoodPanelY, at.z});
  }
};

}  // namespace

// The tighter of the two ratios wins, so neither side overflows: 1920 x 1080 gives min(1.78, 0.56)
// = 0.56.
float PlateCanvasScale(float width, float height) { return std::min(width / 1080.0f, height / 1920.0f); }

GameObject* BuildPlateCanvas() {
  GameObject* canvas = ScreenCanvas("PlateCanvas", 5);
  GameObject* panel = Pinned(canvas, "Image", {0.5f, 0}, {0, kFoodPanelY}, {1020, kFoodPanelHeight});
  panel->AddComponent<FoodPanelPlace>();
  AddImage(panel, "UI/panel", kWhite, ImageType::Sliced);
  GameObject* list = Fill(panel, "FoodList", 12);
  GameObject* viewport = Fill(list, "Viewport");
  viewport->AddComponent<RectMask2D>();
  BuildFoodList(*canvas);

  GameObject* finger = Rect(canvas, "finger", {-330, -325}, {200, 200});
  // Takes no presses, so what lies under the finger still gets them.
  AddImage(finger, "UI/finger")->raycastTarget = false;
  finger->AddComponent<Animator>()->runtimeAnimatorController = DragToPlateMotion();
  finger->SetActive(false);

  canvas->SetActive(false);
  return canvas;
}

}  // namespace bistrova::content
