#include "content/scenes/food_list.h"

#include <algorithm>
#include <string>

#include "content/scenes/hud_motion.h"
#include "content/scenes/kit.h"
#include "core/foods_type.h"
#include "order/food_type.h"
#include "order/on_drag_model.h"
#include "order/plate_page.h"
#include "platform/animator.h"
#include "platform/screen_layout.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr int kPerPage = 9;
// Stops the build when ingredients are added or removed without matching pages; otherwise the cast
// in BuildFoodList would run past the list or leave some out.
static_assert(PlatePage::kPages * kPerPage == kFoodsTypeCount, "every ingredient has its entry");

constexpr float kPitch = 190;  // between entries, in canvas units, on a phone
constexpr Vec2 kPanel{1020, 430};
constexpr float kArrowX = 440;

// Five entries on the top row, four below between the arrows.
Vec2 Spot(int i, float pitch = kPitch) {
  return i < 5 ? Vec2{pitch * (static_cast<float>(i) - 2), pitch / 2}
               : Vec2{pitch * (static_cast<float>(i - 5) - 1.5f), -pitch / 2};
}

// Where a unit of the canvas is small on the screen (a tablet, a landscape window), the
// entries and the arrows move apart so that each keeps a finger-wide area of its own;
// the panel grows with them.
class FoodGridFit : public Behaviour {
 public:
  void LateUpdate() override {
    GameObject* panel = gameObject();
    const float unit = panel->lossyScale().x;
    if (!(unit > 0)) return;
    const float dp = screen_layout::PixelsPerDp(Screen::width(), Screen::height());
    const float finger = FingerTarget::kFingerDp * dp / unit + 8;  // with a gap
    const float pitch = std::max(kPitch, finger);
    const float arrowX = std::max(kArrowX, pitch * 1.5f + finger);
    if (pitch == pitch_ && arrowX == arrowX_) return;
    pitch_ = pitch, arrowX_ = arrowX;
    panel->rect().sizeDelta = {std::max(kPanel.x, 2 * arrowX + 140), std::max(kPanel.y, 2 * pitch + 50)};
    GameObject* list = panel->FindChild("FoodList");
    GameObject* viewport = list ? list->FindChild("Viewport") : nullptr;
    const auto place = [pitch](GameObject* group) {
      for (int i = 0; group && i < group->childCount(); ++i) {
        const Vec2 at = Spot(i, pitch);
        group->GetChild(i)->SetLocalPosition({at.x, at.y, 0});
      }
    };
    if (list) place(list->FindChild("Slots"));
    for (int p = 0; viewport && p < viewport->childCount(); ++p) place(viewport->GetChild(p));
    // Mirrored under Arabic: each arrow keeps its side of the row.
    for (const char* name : {"Left", "Right"})
      if (GameObject* arrow = panel->FindChild(name)) {
        const Vec3 at = arrow->localPosition();
        arrow->SetLocalPosition({at.x < 0 ? -arrowX : arrowX, -pitch / 2, at.z});
      }
  }

 private:
  float pitch_ = 0, arrowX_ = 0;
};

GameObject* Part(GameObject& parent, const char* name) {
  GameObject* o = parent.FindChild(name);
  return o ? o : Fill(&parent, name);
}

// The tiles stay put while the pages change over them.
void Slots(GameObject& list) {
  GameObject* slots = Fill(&list, "Slots");
  // The viewport already exists here, so the tiles move to the front of the sibling order to be
  // drawn behind the icons.
  slots->SetSiblingIndex(0);
  for (int i = 0; i < kPerPage; ++i)
    AddImage(Rect(slots, "Slot" + std::to_string(i), Spot(i), {170, 170}), "UI/plate_slot")->raycastTarget = false;
}

void Entry(GameObject& page, int slot, FoodsType type) {
  const std::string name(FoodsTypeName(type));
  GameObject* entry = Rect(&page, name, Spot(slot), {140, 140});
  AddImage(entry, "Foodicon/" + name)->preserveAspect = true;
  entry->AddComponent<FoodType>()->foodType = type;
  entry->AddComponent<OnDragModel>();
  Named(entry, "food_" + name);
  FingerSized(entry);
  AddImage(Rect(entry, "Ring", {0, 0}, {160, 160}), "UI/ring", Color::Hex(0xFFD9A0))->raycastTarget = false;
}

// The first order's tutorial presses the very first entry.
void Hint(GameObject& entry) {
  GameObject* hint = Rect(&entry, "Hint", {30, -54}, {120, 120});
  AddImage(hint, "UI/finger")->raycastTarget = false;
  hint->AddComponent<Animator>()->runtimeAnimatorController = DragFoodMotion();
  hint->SetActive(false);
}

void Arrow(GameObject& panel, const char* name, float x, const char* icon, PlatePage& paging, int direction) {
  GameObject* arrow = Rect(&panel, name, {x, -kPitch / 2}, {110, 110});
  AddImage(arrow, "UI/circle", Color::Hex(0xFF9A3C));
  AddImage(Rect(arrow, "Icon", {0, 0}, {70, 70}), icon)->raycastTarget = false;
  FingerSized(arrow);
  Named(arrow, direction == 0 ? "previous_page" : "next_page");
  Ref<PlatePage> pages = &paging;
  arrow->AddComponent<Button>()->onClick.AddListener([pages, direction] {
    if (pages) pages->SetPage(direction);
  });
}

}  // namespace

void BuildFoodList(GameObject& plateCanvas) {
  GameObject& panel = *Part(plateCanvas, "Image");
  GameObject& list = *Part(panel, "FoodList");
  GameObject& viewport = *Part(list, "Viewport");
  Slots(list);
  for (int p = 0; p < PlatePage::kPages; ++p) {
    GameObject* page = Fill(&viewport, p == 0 ? "Content" : "Page" + std::to_string(p));
    for (int i = 0; i < kPerPage; ++i) Entry(*page, i, static_cast<FoodsType>(p * kPerPage + i));
    page->SetActive(p == 0);
  }
  Hint(*viewport.GetChild(0)->GetChild(0));
  auto* paging = plateCanvas.AddComponent<PlatePage>();
  Arrow(panel, "Left", -kArrowX, "UI/arrow_left", *paging, 0);
  Arrow(panel, "Right", kArrowX, "UI/arrow_right", *paging, 1);
  // Read from the right, the previous page is on the right.
  Mirrored(&panel, {panel.Find("Left/Icon"), panel.Find("Right/Icon")});
  panel.AddComponent<FoodGridFit>();
}

}  // namespace bistrova::content
