/*
 * Builds the paged ingredient list on a plate canvas: fixed background tiles, one page object per
 * nine ingredients laid over them, and two arrows that drive the PlatePage on the canvas root.
 * Tiles and entries take their places from the same Spot function, so they line up on each page.
 * Containers already on the canvas are reused, but pages, tiles and arrows are made anew, so call
 * it once per canvas.
 */
#include "content/scenes/food_list.h"

#include <string>

#include "content/scenes/hud_motion.h"
#include "content/scenes/kit.h"
#include "core/foods_type.h"
#include "order/food_type.h"
#include "order/on_drag_model.h"
#include "order/plate_page.h"
#include "platform/animator.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr int kPerPage = 9;
// Stops the build when ingredients are added or removed without matching pages; otherwise the cast
// in BuildFoodList would run past the list or leave some out.
static_assert(PlatePage::kPages * kPerPage == kFoodsTypeCount, "every ingredient has its entry");

// Five entries on the top row, four below between the arrows.
Vec2 Spot(int i) {
  // Both rows are centred: slots 0 to 4 run from x -380 to 380, slots 5 to 8 from -285 to 285. The
  // shorter lower row leaves room for the arrows at -440 and 440.
  return i < 5 ? Vec2{-380.0f + 190.0f * static_cast<float>(i), 95}
               : Vec2{-285.0f + 190.0f * static_cast<float>(i - 5), -95};
}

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
  // The type's name is both the object name and the icon's path, so a new ingredient needs a
  // picture of that name under "Foodicon/".
  const std::string name(FoodsTypeName(type));
  GameObject* entry = Rect(&page, name, Spot(slot), {140, 140});
  AddImage(entry, "Foodicon/" + name)->preserveAspect = true;
  entry->AddComponent<FoodType>()->foodType = type;
  entry->AddComponent<OnDragModel>();
  // The ring is larger than the icon and lies over it, so it must let presses through to the entry
  // that is dragged.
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
  GameObject* arrow = Rect(&panel, name, {x, -95}, {110, 110});
  AddImage(arrow, "UI/circle", Color::Hex(0xFF9A3C));
  AddImage(Rect(arrow, "Icon", {0, 0}, {70, 70}), icon)->raycastTarget = false;
  // The handler keeps a Ref and tests it at each press, so an arrow that outlives the paging does
  // nothing.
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
    // Page 1, slot 2 gives 1 * 9 + 2 = ingredient 11, so the order of FoodsType decides where each
    // icon stands.
    for (int i = 0; i < kPerPage; ++i) Entry(*page, i, static_cast<FoodsType>(p * kPerPage + i));
    page->SetActive(p == 0);
  }
  // Relies on the viewport having been empty: its first child is then page 0, whose first child is
  // ingredient 0.
  Hint(*viewport.GetChild(0)->GetChild(0));
  auto* paging = plateCanvas.AddComponent<PlatePage>();
  Arrow(panel, "Left", -440, "UI/arrow_left", *paging, 0);
  Arrow(panel, "Right", 440, "UI/arrow_right", *paging, 1);
  // Read from the right, the previous page is on the right.
  Mirrored(&panel, {panel.Find("Left/Icon"), panel.Find("Right/Icon")});
}

}  // namespace bistrova::content
