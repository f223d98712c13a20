/*
 * Assembles the build view's interface under a menu object, making what is absent and keeping
 * pieces found by name, so a menu that already holds part of the view is completed rather than
 * doubled. BuildBuildPanel adds the hint's translations, finds or creates the panel, then hands it
 * to one helper per piece; the pointing hand goes on the menu's advert button instead. Control
 * returns later through the close button, whose handler asks the HUD controller to leave the build
 * view.
 */
#include "content/scenes/build_panel.h"

#include <map>
#include <memory>
#include <string>

#include "content/scenes/kit.h"
#include "hud/canvas_on_click.h"
#include "platform/animator.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

// Without a Localization instance the tables are skipped and the panel is still built. The key
// must match the one Hint gives its label.
void AddStrings() {
  Localization* localization = Localization::GetOrNull();
  if (!localization) return;
  localization->AddTable("Chinese", {{"build_hint", "点击按钮升级 · 拖动查看餐厅"}});
  localization->AddTable(Localization::kTraditionalChinese, {{"build_hint", "點按按鈕升級 · 拖曳查看餐廳"}});
  localization->AddTable("Arabic", {{"build_hint", "اضغط على زر للترقية · اسحب للتجول"}});
  localization->AddTable("English", {{"build_hint", "Tap a button to upgrade · drag to look around"}});
}

// Looks the child up by name before creating it. The made flag tells the caller whether to
// decorate: a child that was already there keeps its own images, labels and placement.
GameObject* Child(GameObject* parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, bool& made) {
  GameObject* o = parent->FindChild(name);
  made = o == nullptr;
  return made ? Pinned(parent, name, anchor, at, size) : o;
}

void TimeReward(GameObject* panel) {
  bool made = false;
  GameObject* block = Child(panel, "TimeReward", {0.5f, 0}, {0, 230}, {820, 210}, made);
  if (made) {
    AddImage(block, "UI/panel", kWhite, ImageType::Sliced);
    AddLabel(Rect(block, "IncomeLabel", {-200, 45}, {380, 70}), "income", 48, kInk, true);
    AddImage(Rect(block, "Coin", {-290, -35}, {70, 70}), "UI/coin")->raycastTarget = false;
    AddLabel(Rect(block, "LevelLabel", {200, 45}, {380, 70}), "total_level", 48, kInk, true);
  }
  // On a short landscape window the hint and this block stand in a column on the right,
  // which leaves the upgrade buttons the whole height of the view.
  if (!block->GetComponent<WidePlacement>()) PlaceWhenWide(block, {1, 0.5f}, {-540, 40});
  // Checked outside the made branch, so a block that already existed without its number texts
  // still gets them.
  if (!block->FindChild("levelCoin")) AddText(Rect(block, "levelCoin", {-170, -35}, {200, 70}), "0", 52, kCoral, true);
  if (!block->FindChild("levelNum")) AddText(Rect(block, "levelNum", {200, -35}, {200, 70}), "0", 52, kTeal, true);
}

void CloseButton(GameObject* panel) {
  bool made = false;
  GameObject* close = Child(panel, "Close", {1, 1}, {-90, -90}, {120, 120}, made);
  if (made) {
    AddImage(close, "UI/circle", Color::Hex(0x5BA8E6));
    AddImage(Rect(close, "Icon", {0, 0}, {78, 78}), "UI/home")->raycastTarget = false;
  }
  // An existing close object may already carry a Button; reusing it avoids a second one. The
  // listener below is added on each call, so build the panel once per menu.
  auto* button = close->GetComponent<Button>();
  if (!button) button = close->AddComponent<Button>();
  FingerSized(close);
  GoesBack(close);
  Named(close, "home");
  // The controller is looked up at the press, not here, so it may be created after the panel.
  button->onClick.AddListener([] {
    if (CanvasOnClick* hud = CanvasOnClick::instence.get())
      hud->OpenBuild(false);
    else
      Log::Error("build panel: no interface controller to close the build view");
  });
}

void Title(GameObject* panel) {
  // In the top bar between the coin counter and the close button, so the view of the
  // shop's back wall (clock and sign) stays clear.
  if (GameObject* top = panel->FindChild("Top")) {
    top->SetLocalPosition({135, -90, 0});
    top->SetLocalScale({0.62f, 0.62f, 0.62f});
  }
}

void Hint(GameObject* panel) {
  if (panel->FindChild("Hint")) return;
  // Centred at 395 and 84 high, the hint spans 353 to 437, just above the TimeReward block's 125
  // to 335; move or resize the two together.
  GameObject* hint = Pinned(panel, "Hint", {0.5f, 0}, {0, 395}, {1000, 84});
  AddImage(hint, "UI/panel_dark", kWhite, ImageType::Sliced)->raycastTarget = false;
  GameObject* line = Fill(hint, "Text", 8);
  // Clear of the pill's round ends, also when a large text size fills the whole width.
  line->rect().sizeDelta.x = -56;
  Text* text = AddLabel(line, "build_hint", 44, kWhite, true);
  text->raycastTarget = false;
  PlaceWhenWide(hint, {1, 0.5f}, {-540, -150});
}

AnimatorControllerPtr FingerTaps() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Tap";
  clip->length = 0.5f;
  clip->loop = true;
  AnimationTrack track;
  // The first and last keys are equal, so the loop repeats without a jump. They also match the
  // spot where AdFinger places the hand; halfway it shifts by (14, -17) and shrinks to 0.9.
  track.position = {{0, {70, -75, 0}}, {0.25f, {84, -92, 0}}, {0.5f, {70, -75, 0}}};
  track.scale = {{0, {1, 1, 1}}, {0.25f, {0.9f, 0.9f, 1}}, {0.5f, {1, 1, 1}}};
  clip->tracks.push_back(track);
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "AdFinger";
  controller->AddTrigger("AdClick");
  controller->AddState("Idle");
  controller->AddState("Tap", clip);
  AnimatorTransition& tap = controller->AddTransition("", "Tap");
  tap.conditions.push_back({AnimatorCondition::Mode::Trigger, "AdClick", 0});
  // Lets a further "AdClick" start Tap again while it is already playing.
  tap.canTransitionToSelf = true;
  return controller;
}

// A missing advert button is logged and costs only the hand. The hand starts inactive, so other
// code must activate it before it shows.
void AdFinger(GameObject* menu) {
  GameObject* adButton = menu->Find("Coin/AdBtn");
  if (!adButton) {
    Log::Error("build panel: no coin advert button \"Coin/AdBtn\" for the pointing hand");
    return;
  }
  if (adButton->FindChild("finger")) return;
  GameObject* finger = Rect(adButton, "finger", {70, -75}, {110, 110});
  AddImage(finger, "UI/finger")->raycastTarget = false;
  finger->AddComponent<Animator>()->runtimeAnimatorController = FingerTaps();
  finger->SetActive(false);
}

}  // namespace

GameObject* BuildBuildPanel(GameObject* menu) {
  AddStrings();
  GameObject* panel = menu->FindChild("BuildPanel");
  if (!panel) {
    panel = Fill(menu, "BuildPanel");
    // Only a panel made here is hidden; one found in the menu keeps its active state.
    panel->SetActive(false);
  }
  TimeReward(panel);
  CloseButton(panel);
  Title(panel);
  Hint(panel);
  AdFinger(menu);
  return panel;
}

}  // namespace bistrova::content
