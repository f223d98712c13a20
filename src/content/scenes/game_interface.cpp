// The interface root "MenuUI": the main screen, the step panel of the cooking stages and
// the panels that open over them. Objects that the interface pops in start scaled to 0;
// panels start hidden.
#include <cmath>
#include <string>

#include "ads/ad_manager.h"
#include "content/scenes/game_parts.h"
#include "content/scenes/hud_motion.h"
#include "content/scenes/kit.h"
#include "content/scenes/settle_panels.h"
#include "content/stage/cut_panel.h"
#include "hud/canvas_on_click.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/camera.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr Color kOutline = Color::Hex(0x7A3E1B);
constexpr Color kSlot = Color::Hex(0xFFF8EC);

Text* Outlined(Text* text, Color outline = kOutline) {
  text->outlineColor = outline;
  return text;
}

Button* AddButton(GameObject* o) {
  FingerSized(o);
  return o->AddComponent<Button>();
}

// A press calls the scene's HUD controller; without one the press is logged and does nothing.
template <class F>
void OnClick(GameObject* button, const char* what, F handler) {
  button->GetComponent<Button>()->onClick.AddListener([what, handler] {
    if (CanvasOnClick* hud = CanvasOnClick::instence.get())
      handler(*hud);
    else
      Log::Error(std::string("interface: no HUD controller for ") + what);
  });
}

// The turning spinner the ad controllers show on a reward button while no advert is ready.
void AdSpinner(GameObject* button) {
  GameObject* spinner = Pinned(button, "AdLoad", {1, 1}, {-12, -12}, {64, 64});
  AddImage(spinner, "UI/spinner")->raycastTarget = false;
  spinner->AddComponent<AdLoad>();
}

// A sliced button with a localised caption.
GameObject* CaptionButton(GameObject* parent, std::string name, Vec2 at, Vec2 size, const char* sprite, const char* key,
                          float fontSize) {
  GameObject* b = Rect(parent, std::move(name), at, size);
  AddImage(b, sprite, kWhite, ImageType::Sliced);
  AddButton(b);
  Outlined(AddLabel(Fill(b, "Text", 12), key, fontSize, kWhite, true));
  return b;
}

// A round button with an icon and a caption under it.
GameObject* IconButton(GameObject* parent, std::string name, Vec2 anchor, Vec2 at, const char* icon, Color face,
                       const char* key) {
  GameObject* b = Pinned(parent, std::move(name), anchor, at, {190, 190});
  AddImage(b, "UI/circle", face);
  AddButton(b);
  AddImage(Rect(b, "Icon", {0, 8}, {120, 120}), icon)->raycastTarget = false;
  Outlined(AddLabel(Rect(b, "Text", {0, -118}, {260, 64}), key, 44, kWhite, true));
  return b;
}

GameObject* Window(GameObject* parent, std::string name, Vec2 at, Vec2 size) {
  GameObject* w = Rect(parent, std::move(name), at, size);
  AddImage(w, "UI/panel", kWhite, ImageType::Sliced);
  return w;
}

GameObject* Ribbon(GameObject* parent, Vec2 at, const char* key) {
  GameObject* r = Rect(parent, "Ribbon", at, {700, 150});
  AddImage(r, "UI/ribbon", kCoral, ImageType::Sliced)->raycastTarget = false;
  Outlined(AddLabel(Fill(r, "Text", 24), key, 58, kWhite, true));
  return r;
}

// A group of coin pictures that fly to the counter after a reward; hidden until then.
GameObject* CoinBling(GameObject* parent, Vec2 at) {
  GameObject* group = Rect(parent, "coinBling", at, {300, 120});
  const Vec2 spots[] = {{-90, 10}, {-45, -20}, {0, 20}, {45, -15}, {90, 15}};
  for (int i = 0; i < 5; ++i)
    AddImage(Rect(group, "Coin" + std::to_string(i), spots[i], {70, 70}), "UI/coin")->raycastTarget = false;
  group->SetActive(false);
  return group;
}

// Day slots: an image with a mark (first child, scaled up when done) and a blinking glow
// (second child, faded in for the next order).
void DaySlots(GameObject* parent, float y, float size, float gap) {
  for (int i = 0; i < 4; ++i) {
    GameObject* slot = Rect(parent, "Slot" + std::to_string(i), {(i - 1.5f) * (size + gap), y}, {size, size});
    AddImage(slot, "UI/day_slot", kSlot);
    GameObject* mark = Rect(slot, "Mark", {0, 0}, {size * 1.1f, size * 1.1f});
    AddImage(mark, "UI/mark_done")->raycastTarget = false;
    mark->SetLocalScale({0, 0, 0});
    GameObject* blink = Rect(slot, "Blink", {0, 0}, {size * 1.5f, size * 1.5f});
    AddImage(blink, "UI/glow", Color(1.0f, 0.85f, 0.3f, 0))->raycastTarget = false;
  }
}

void Clouds(GameObject* menu) {
  // Parked beyond the screen edges until the build view draws them across; over every
  // panel, so the swap of the views happens behind them.
  GameObject* clouds = Fill(menu, "CloudMove");
  clouds->AddComponent<CoverScreen>();  // from screen edge to screen edge, column or not
  for (const CloudPart& p : CloudParts())
    AddImage(Pinned(clouds, p.name, p.anchor, p.parked, {1500, 1050}), "UI/cloud")->raycastTarget = false;
  clouds->AddComponent<Animator>()->runtimeAnimatorController = CloudMotion();
}

void MainScreen(GameObject* menu) {
  GameObject* panel = Fill(menu, "MenuPanel");

  GameObject* request = Pinned(panel, "Request", {0.5f, 0.5f}, {200, 420}, {560, 250});
  AddImage(request, "UI/request_card", kWhite, ImageType::Sliced);
  AddLabel(Rect(request, "Title", {0, 80}, {500, 66}), "order", 46, kInk, true);
  GameObject* grid = Rect(request, "Grid", {0, -22}, {500, 100});
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = Rect(grid, "Slot" + std::to_string(i), {-200.0f + 100.0f * i, 0}, {92, 92});
    GameObject* icon = Rect(slot, "Icon", {0, 0}, {84, 84});
    AddImage(icon, "")->preserveAspect = true;
    AddImage(Rect(slot, "Ring", {0, 0}, {96, 96}), "UI/ring", Color::Hex(0xFFD9A0))->raycastTarget = false;
    slot->SetActive(false);
  }
  request->SetLocalScale({0, 0, 0});
  // A short landscape screen has no room above the customers: the card stands beside them.
  PlaceWhenWide(request, {0.5f, 0.5f}, {640, 200});

  GameObject* build = IconButton(panel, "Build", {0, 0}, {160, 300}, "UI/hammer", Color::Hex(0x5BA8E6), "build");
  build->SetLocalScale({0, 0, 0});
  OnClick(build, "the build view", [](CanvasOnClick& hud) { hud.OpenBuild(true); });

  // Rises to its place (516 below the centre) when the main screen opens.
  GameObject* start = Rect(panel, "StartBtn", {0, -1300}, {600, 190});
  AddImage(start, "UI/button_green", kWhite, ImageType::Sliced);
  AddButton(start);
  AddImage(Rect(start, "Icon", {-200, 6}, {140, 112}), "UI/sandwich")->raycastTarget = false;
  Outlined(AddLabel(Rect(start, "Text", {50, 4}, {380, 150}), "start", 84, kWhite, true), Color::Hex(0x2F7A1F));
  start->AddComponent<Animator>()->runtimeAnimatorController = StartPressMotion();
  OnClick(start, "the start button", [](CanvasOnClick& hud) { hud.StartOnClick(); });

  GameObject* shop = IconButton(panel, "Shop", {1, 0}, {-160, 300}, "UI/shop", Color::Hex(0xFF9A3C), "shop");
  shop->SetLocalScale({0, 0, 0});
  OnClick(shop, "the skin shop", [](CanvasOnClick& hud) { hud.OpenShop(true); });

  GameObject* daily = Pinned(panel, "Daily", {0.5f, 1}, {0, -290}, {560, 210});
  AddImage(daily, "UI/panel", kWhite, ImageType::Sliced);
  DaySlots(daily, -30, 96, 26);
  GameObject* day = Rect(daily, "Day", {0, 68}, {500, 60});
  AddLabel(Rect(day, "Label", {-118, 0}, {220, 60}), "day", 44, kInk, true)->alignment = TextAnchor::MiddleRight;
  Text* dayNumber = AddText(Rect(day, "DayText", {78, 0}, {140, 64}), "1", 54, kCoral, true);
  dayNumber->alignment = TextAnchor::MiddleLeft;
  // Arabic reads the day word first, on the right, and the slots fill from the right.
  Mirrored(day);
  Mirrored(daily);

  GameObject* settings = Pinned(panel, "SetBtn", {1, 1}, {-90, -90}, {120, 120});
  AddImage(settings, "UI/circle", Color::Hex(0x8E7CC3));
  AddButton(settings);
  AddImage(Rect(settings, "Icon", {0, 0}, {80, 80}), "UI/gear")->raycastTarget = false;
  Named(settings, "settings");
}

void CoinCounter(GameObject* menu) {
  GameObject* coin = Pinned(menu, "Coin", {0, 1}, {230, -90}, {380, 100});
  AddImage(coin, "UI/panel_dark", kWhite, ImageType::Sliced);
  // The advert button on the outer end, by the screen's edge: its finger-wide area then
  // stays clear of the build view's price bubbles, which open towards the top.
  AddImage(Rect(coin, "Icon", {-50, 0}, {96, 96}), "UI/coin")->raycastTarget = false;
  Mirrored(coin);
  Text* count = AddText(Rect(coin, "coinNum", {90, 0}, {190, 80}), "0", 56, kWhite, true);
  count->alignment = TextAnchor::MiddleCenter;
  GameObject* ad = Rect(coin, "AdBtn", {-145, 0}, {84, 84});
  AddImage(ad, "UI/button_green", kWhite, ImageType::Sliced);
  AddButton(ad);
  AddImage(Rect(ad, "Icon", {0, 0}, {56, 56}), "UI/video")->raycastTarget = false;
  Named(ad, "free_coins");
  OnClick(ad, "the coin advert", [](CanvasOnClick& hud) { hud.OpenCloseAdPanel(true); });
}

void StepPanel(GameObject* menu) {
  GameObject* panel = Fill(menu, "StepPanel");
  const char* names[] = {"step_place", "step_stack", "step_cut"};
  // Empty slots and stage names behind the markers.
  // With larger texts the markers move up and the names down, the bar growing both ways, so
  // the names stay clear of the markers and the bar's bottom stays above the Next button.
  GameObject* track = Pinned(panel, "ProgressBack", {0.5f, 1}, {0, -154}, {680, 172});
  AddImage(track, "UI/panel_dark", kWhite, ImageType::Sliced);
  MakeRoomForText(track, 0, 40);
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = Rect(track, "Slot", {-220.0f + 220.0f * i, 16}, {84, 84});
    AddImage(slot, "UI/star_empty", Color(1, 1, 1, 0.7f));
    MakeRoomForText(slot, 20);
    // A gap between the names, so that long ones (Arabic at 150 %) never run together.
    GameObject* name = Rect(track, "Name", {-220.0f + 220.0f * i, -50}, {200, 62});
    AddLabel(name, names[i], 44, kWhite, true);
    MakeRoomForText(name, -7);
  }
  // A marker rings its stage while it runs; once done it shows how it went: its first
  // child holds the imperfect looks (silver star for 2, bronze for 1, a cross for 0), the
  // later children the gold star of a perfect stage.
  Mirrored(track);
  GameObject* progress = Pinned(panel, "Progress", {0.5f, 1}, {0, -150}, {660, 150});
  MakeRoomForText(progress, 20);
  Mirrored(progress);
  for (int i = 0; i < 3; ++i) {
    GameObject* marker = Rect(progress, "Step" + std::to_string(i), {-220.0f + 220.0f * i, 16}, {112, 112});
    AddImage(marker, "UI/ring", Color::Hex(0xFFE27A))->raycastTarget = false;
    GameObject* result = Fill(marker, "Result");
    // Told apart by how much of the star is filled, not only by its colour: two thirds for
    // a 2, one third for a 1, over the outline of the whole star.
    const auto partial = [&](const char* name, float filled, Color color) {
      GameObject* star = Rect(result, name, {0, 0}, {96, 96});
      AddImage(star, "UI/star_empty", Color::Hex(0xF4F6FA))->raycastTarget = false;
      Image* fill = AddImage(Rect(star, "Fill", {0, 0}, {96, 96}), "UI/star", color, ImageType::Filled);
      fill->fillAmount = filled;
      fill->raycastTarget = false;
    };
    partial("Silver", 0.62f, Color::Hex(0xC3CAD6));
    partial("Bronze", 0.38f, Color::Hex(0xD9915A));
    AddImage(Rect(result, "Miss", {0, 0}, {80, 80}), "UI/cross")->raycastTarget = false;
    for (int j = 0; j < result->childCount(); ++j) result->GetChild(j)->SetActive(false);
    result->SetActive(false);
    GameObject* gold = Rect(marker, "Star", {0, 0}, {104, 104});
    AddImage(gold, "UI/star", kSunny)->raycastTarget = false;
    gold->SetActive(false);
    GameObject* shine = Rect(marker, "Shine", {30, 30}, {56, 56});
    AddImage(shine, "UI/sparkle")->raycastTarget = false;
    shine->SetActive(false);
    marker->SetActive(false);
  }

  GameObject* home = Pinned(panel, "HomeBtn", {0, 1}, {90, -90}, {120, 120});
  AddImage(home, "UI/circle", Color::Hex(0x5BA8E6));
  AddButton(home);
  AddImage(Rect(home, "Icon", {0, 0}, {78, 78}), "UI/home")->raycastTarget = false;
  Named(home, "home");
  // Home throws the order away: it asks first (the leave panel).
  OnClick(home, "the home button", [](CanvasOnClick& hud) {
    if (SoundManager* s = SoundManager::SoundInhere.get()) s->PlayPointSound();
    hud.gameObject()->Find("LeavePanel")->SetActive(true);
  });

  // Scaled to 0 while hidden. Up under the progress bar, clear of the ingredient list,
  // the plate and the stage-three slider panel at the bottom.
  GameObject* next = Pinned(panel, "Next", {1, 1}, {-190, -330}, {320, 140});
  AddImage(next, "UI/button_orange", kWhite, ImageType::Sliced);
  AddButton(next);
  Outlined(AddLabel(Rect(next, "Text", {-30, 4}, {220, 120}), "next", 60, kWhite, true));
  GameObject* arrow = Rect(next, "Arrow", {110, 0}, {64, 64});
  AddImage(arrow, "UI/arrow_right")->raycastTarget = false;
  Mirrored(next, {arrow});
  next->SetLocalScale({0, 0, 0});
  OnClick(next, "the next button", [](CanvasOnClick& hud) { hud.NextOnClick(); });
  panel->SetActive(false);
}

void BuildPanel(GameObject* menu) {
  GameObject* panel = Fill(menu, "BuildPanel");
  Ribbon(Pinned(panel, "Top", {0.5f, 1}, {0, -300}, {10, 10}), {0, 0}, "build_title");
  GameObject* reward = Pinned(panel, "TimeReward", {0.5f, 0}, {0, 230}, {820, 210});
  AddImage(reward, "UI/panel", kWhite, ImageType::Sliced);
  AddLabel(Rect(reward, "IncomeLabel", {-200, 45}, {380, 70}), "income", 48, kInk, true);
  AddImage(Rect(reward, "Coin", {-290, -35}, {70, 70}), "UI/coin")->raycastTarget = false;
  AddText(Rect(reward, "levelCoin", {-170, -35}, {200, 70}), "+2", 52, kCoral, true);
  AddLabel(Rect(reward, "LevelLabel", {200, 45}, {380, 70}), "total_level", 48, kInk, true);
  AddText(Rect(reward, "levelNum", {200, -35}, {200, 70}), "0", 52, kTeal, true);
  // Arabic reads the income first, on the right.
  Mirrored(reward);
  GameObject* close = Pinned(panel, "Close", {1, 1}, {-90, -90}, {120, 120});
  AddImage(close, "UI/circle", Color::Hex(0x5BA8E6));
  AddButton(close);
  AddImage(Rect(close, "Icon", {0, 0}, {78, 78}), "UI/home")->raycastTarget = false;
  panel->SetActive(false);
}

void ShopPanel(GameObject* menu) {
  GameObject* shop = Fill(menu, "Shop");
  GameObject* plane = Fill(shop, "Plane");
  GameObject* body = Pinned(plane, "GameObject", {0.5f, 0}, {0, 520}, {1000, 960});
  PlaceWhenWide(body, {0.5f, 0.5f}, {0, -40});
  AddImage(body, "UI/panel", kWhite, ImageType::Sliced);
  Ribbon(body, {0, 470}, "skins");
  GameObject* buttons = Rect(body, "Btn", {0, -390}, {900, 150});
  GameObject* ad = Rect(buttons, "AdBtn", {220, 0}, {400, 140});
  AddImage(ad, "UI/button_green", kWhite, ImageType::Sliced);
  AddButton(ad);
  AddImage(Rect(ad, "Icon", {-140, 0}, {80, 80}), "UI/video")->raycastTarget = false;
  // A gap between the words and the sign: a long label shrinks to fit its box.
  Outlined(AddLabel(Rect(ad, "Text", {50, 0}, {240, 110}), "free_coins", 44, kWhite, true));
  CoinBling(ad, {0, 140});
  // Under Arabic the video sign leads on the right and the words follow, clear of it.
  Mirrored(ad);
  GameObject* close = Pinned(plane, "Close", {1, 1}, {-90, -90}, {120, 120});
  AddImage(close, "UI/circle", Color::Hex(0x5BA8E6));
  AddButton(close);
  AddImage(Rect(close, "Icon", {0, 0}, {78, 78}), "UI/home")->raycastTarget = false;
  Named(close, "home");
  plane->SetActive(false);
}

void AdPanel(GameObject* menu) {
  GameObject* panel = ModalPanel(menu, "AdPanel");
  // Declining the offer loses nothing: a tap beside it closes it, as the cross does.
  CloseOnTapOutside(panel, [] {
    if (CanvasOnClick* hud = CanvasOnClick::instence.get()) hud->OpenCloseAdPanel(false);
  });
  GameObject* window = Window(panel, "Window", {0, 40}, {820, 760});
  Ribbon(window, {0, 360}, "free_coins");
  AddImage(Rect(window, "Coins", {0, 90}, {300, 300}), "UI/coin_stack")->raycastTarget = false;
  Outlined(AddText(Rect(window, "Amount", {0, -110}, {400, 100}), "+500", 80, kSunny, true));
  GameObject* watch = Rect(panel, "AdBtn", {0, -220}, {520, 160});
  AddImage(watch, "UI/button_green", kWhite, ImageType::Sliced);
  AddButton(watch);
  AddImage(Rect(watch, "Icon", {-170, 0}, {90, 90}), "UI/video")->raycastTarget = false;
  Outlined(AddLabel(Rect(watch, "Text", {40, 0}, {340, 120}), "watch_ad", 56, kWhite, true));
  Mirrored(watch);
  AdSpinner(watch);
  OnClick(watch, "the coin advert", [](CanvasOnClick& hud) { hud.WatchAdGetReward("AdBtn"); });
  CoinBling(panel, {0, 130});
  GameObject* close = Rect(panel, "Close", {360, 380}, {110, 110});
  AddImage(close, "UI/button_red", kWhite, ImageType::Sliced);
  AddButton(close);
  AddImage(Rect(close, "Icon", {0, 0}, {64, 64}), "UI/cross")->raycastTarget = false;
  GoesBack(close);
  Named(close, "close");
  OnClick(close, "the coin advert", [](CanvasOnClick& hud) { hud.OpenCloseAdPanel(false); });
}

// "Leave this order?" over the cooking stages: leaving does what Home did without asking,
// staying closes the question and the order goes on. A tap beside it answers neither, so
// that a stray tap never throws the order away.
void LeavePanel(GameObject* menu) {
  GameObject* panel = ModalPanel(menu, "LeavePanel");
  GameObject* window = Window(panel, "Window", {0, 40}, {840, 620});
  AddLabel(Rect(window, "Title", {0, 170}, {740, 200}), "leave_order", 64, kInk, true);
  GameObject* leave = CaptionButton(window, "Leave", {0, -40}, {560, 150}, "UI/button_orange", "leave", 56);
  GameObject* stay = CaptionButton(window, "Stay", {0, -220}, {560, 150}, "UI/button_green", "keep_cooking", 56);
  GoesBack(stay);
  OnClick(leave, "the leave panel", [](CanvasOnClick& hud) {
    hud.gameObject()->Find("LeavePanel")->SetActive(false);
    hud.HomeOnClick();
  });
  OnClick(stay, "the leave panel", [](CanvasOnClick& hud) {
    if (SoundManager* s = SoundManager::SoundInhere.get()) s->PlayPointSound();
    hud.gameObject()->Find("LeavePanel")->SetActive(false);
  });
}

// The settings builder fills it with the toggles and the language switch it wires.
void SettingsPanel(GameObject* menu) { ModalPanel(menu, "SetPanel"); }

void TimeRewardPanel(GameObject* menu) {
  GameObject* panel = ModalPanel(menu, "TimeRewardPanel");
  // Popped in by the main screen's entrance.
  GameObject* back = Window(panel, "Back", {0, 60}, {840, 980});
  Ribbon(back, {0, 460}, "welcome_back");
  AddLabel(Rect(back, "Title", {0, 330}, {700, 70}), "idle_income", 48, kInk, true);
  AddImage(Rect(back, "Coins", {0, 130}, {300, 300}), "UI/coin_stack")->raycastTarget = false;
  Outlined(AddText(Rect(back, "rewardNum", {0, -80}, {500, 110}), "+0", 88, kSunny, true));
  GameObject* twice = CaptionButton(back, "Double", {0, -240}, {520, 150}, "UI/button_green", "double", 56);
  // It doubles without an advert: a "×2" badge, not the video icon of the advert buttons.
  GameObject* badge = Rect(twice, "Times2", {-200, 0}, {96, 96});
  AddImage(badge, "UI/circle", kSunny)->raycastTarget = false;
  Outlined(AddText(Rect(badge, "Text", {0, 2}, {96, 80}), "×2", 46, kWhite, true));
  GameObject* collect = CaptionButton(back, "noThanks", {0, -400}, {400, 120}, "UI/button_blue", "collect", 50);
  GoesBack(collect);  // declining the double
  collect->SetLocalScale({0, 0, 0});
  back->SetLocalScale({0, 0, 0});
  OnClick(twice, "the timed reward", [](CanvasOnClick& hud) { hud.TimeReward(true); });
  OnClick(collect, "the timed reward", [](CanvasOnClick& hud) { hud.TimeReward(false); });
}

// The fold gesture is keyed for a 9:16 window; in any other shape the first dish and the
// board stand elsewhere on the screen, so its two ends are moved onto them as it plays.
class FoldAim : public Behaviour {
 public:
  void LateUpdate() override {  // after the animator has placed the hand
    const auto* animator = gameObject()->GetComponent<Animator>();
    const GameManager* director = GameManager::gmInstence.get();
    const Camera* camera = Camera::main();
    if (!animator || !animator->IsInState("Fold") || !director || !camera || !director->plate ||
        director->plate->childCount() == 0 || !director->allModel)
      return;
    const GameObject* board = director->allModel->Find("ChopPart/Board");
    const float unit = gameObject()->lossyScale().x;  // pixels per layout unit
    if (!board || unit <= 0) return;
    const Vec3 local = gameObject()->localPosition(), now = gameObject()->position();
    const auto onScreen = [&](Vec2 key) {
      return Vec2{now.x + (key.x - local.x) * unit, now.y + (key.y - local.y) * unit};
    };
    const auto handOn = [&](const GameObject& o) {
      const Vec3 s = camera->WorldToScreenPoint(o.position());
      return Vec2{s.x - kPointerTip.x * unit, s.y - kPointerTip.y * unit};
    };
    const Vec2 from = onScreen(kFoldFrom), to = onScreen(kFoldTo);
    const Vec2 dish = handOn(*director->plate->GetChild(0)), onto = handOn(*board);
    const auto map = [](float v, float a, float b, float a2, float b2) {
      return std::abs(b - a) > 1e-3f ? a2 + (v - a) * (b2 - a2) / (b - a) : v + a2 - a;
    };
    const Vec2 goal{map(now.x, from.x, to.x, dish.x, onto.x), map(now.y, from.y, to.y, dish.y, onto.y)};
    gameObject()->SetLocalPosition({local.x + (goal.x - now.x) / unit, local.y + (goal.y - now.y) / unit, local.z});
  }
};

// Pinned to the bottom edge, where the stage-three slider is; its gestures place it.
void Pointer(GameObject* menu) {
  GameObject* finger = Pinned(menu, "finger", {0.5f, 0}, {-325, 186}, {220, 220});
  AddImage(finger, "UI/finger")->raycastTarget = false;
  finger->AddComponent<Animator>()->runtimeAnimatorController = HudPointerMotion();
  finger->AddComponent<FoldAim>();
  finger->SetActive(false);
}

}  // namespace

GameObject* BuildGameInterface() {
  GameObject* menu = ScreenCanvas("MenuUI", 10);
  MainScreen(menu);
  CoinCounter(menu);
  StepPanel(menu);
  BuildCutPanel(menu);
  BuildPanel(menu);
  ShopPanel(menu);
  Clouds(menu);
  AdPanel(menu);
  SettingsPanel(menu);
  TimeRewardPanel(menu);
  LeavePanel(menu);
  BuildSettlePanels(menu);
  Pointer(menu);
  return menu;
}

}  // namespace bistrova::content
