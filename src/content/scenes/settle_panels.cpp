// The settlement panel and the day panel that follows it, and the pictures the settlement
// throws about: emoji copied over five placeholders and the coins that fly to the counter.
#include "content/scenes/settle_panels.h"

#include <string>

#include "ads/ad_manager.h"
#include "content/scenes/kit.h"
#include "hud/canvas_on_click.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/pressables.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr Color kOutline = Color::Hex(0x7A3E1B);
constexpr Color kGreenOutline = Color::Hex(0x2F7A1F);
constexpr Color kSlot = Color::Hex(0xFFF8EC);

// One emoji template: a picture, its size, tint and a slight tilt of its own.
struct EmojiLook {
  const char* sprite;
  float size;
  Color tint;
};
constexpr EmojiLook kEmoji[kSettleEmojiCount] = {
    // A perfect order: beaming faces and gold stars.
    {"Settle/emoji_1", 150, kWhite},
    {"UI/star", 110, kSunny},
    {"UI/sparkle", 96, kWhite},
    {"UI/star", 84, Color::Hex(0xFFB03A)},
    {"UI/sparkle", 72, Color::Hex(0xFFD0E0)},
    // A good one: smiles, pale stars and a coin.
    {"Settle/emoji_4", 140, kWhite},
    {"UI/star", 92, Color::Hex(0xFFE27A)},
    {"UI/sparkle", 80, kWhite},
    {"UI/coin", 78, kWhite},
    {"UI/sparkle", 60, Color::Hex(0xFFF1B8)},
    // A poor one: glum faces and empty stars.
    {"Settle/emoji_5", 130, kWhite},
    {"Settle/emoji_6", 104, kWhite},
    {"UI/star_empty", 84, kWhite},
    {"UI/sparkle", 60, Color(1, 1, 1, 0.6f)},
    {"UI/star_empty", 62, Color(1, 1, 1, 0.8f)},
};

// Where the five emoji land around the payment: position, tilt (degrees) and scale. They
// keep below the faces of the customers behind the panel: at the sides of the buttons and
// under them.
struct Spot {
  Vec2 at;
  float tilt;
  float scale;
};
constexpr Spot kSpots[5] = {
    {{-440, -250}, 14, 1.0f}, {{-420, -450}, -10, 0.85f}, {{0, -585}, 0, 1.0f},
    {{420, -450}, 10, 0.85f}, {{440, -250}, -14, 1.0f},
};

Text* Outlined(Text* text, Color outline = kOutline) {
  text->outlineColor = outline;
  return text;
}

// A press reaches the scene's HUD controller; without one it is logged and does nothing.
void OnPress(GameObject* button, bool isAd) {
  FingerSized(button);
  button->AddComponent<Button>()->onClick.AddListener([isAd] {
    if (CanvasOnClick* hud = CanvasOnClick::instence.get())
      hud->SettleOnClick(isAd);
    else
      Log::Error("interface: no HUD controller for the settlement");
  });
}

void Ribbon(GameObject* parent, Vec2 at, const char* key) {
  GameObject* r = Rect(parent, "Ribbon", at, {700, 150});
  AddImage(r, "UI/ribbon", kCoral, ImageType::Sliced)->raycastTarget = false;
  Outlined(AddLabel(Fill(r, "Text", 24), key, 58, kWhite, true));
}

// The three stage faces; each picture starts blank until its stage's face is put in.
void StageFaces(GameObject* panel) {
  GameObject* faces = Rect(panel, "settleImage", {0, 330}, {900, 260});
  for (int i = 0; i < 3; ++i) {
    GameObject* stage = Rect(faces, "Stage" + std::to_string(i), {-280.0f + 280.0f * i, 0}, {230, 230});
    Image* face = AddImage(Rect(stage, "Emoji", {0, 0}, {190, 190}), "");
    face->preserveAspect = true;
    face->raycastTarget = false;
    AddImage(stage, "UI/plate_slot")->raycastTarget = false;
  }
}

// Empty spots the emoji copies take their places from.
GameObject* EmojiArea(GameObject* panel) {
  GameObject* area = Rect(panel, "emojiUi", {0, 40}, {900, 260});
  for (int i = 0; i < 5; ++i) {
    const Spot& s = kSpots[i];
    GameObject* spot = Rect(area, "Spot" + std::to_string(i), s.at, {10, 10});
    spot->SetLocalEulerAngles({0, 0, s.tilt});
    spot->SetLocalScale({s.scale, s.scale, s.scale});
  }
  return area;
}

// The triple-by-advert button: the video sign and the tripled amount it pays, "▶ 549";
// the ad controllers spin "AdLoad" while no advert is ready.
void RewardButton(GameObject* panel) {
  GameObject* reward = Rect(panel, "RewardBtn", {0, -200}, {620, 180});
  AddImage(reward, "UI/button_green", kWhite, ImageType::Sliced);
  OnPress(reward, true);
  AddImage(Rect(reward, "Icon", {-170, 0}, {100, 100}), "UI/video")->raycastTarget = false;
  AddImage(Rect(reward, "Coin", {-50, 0}, {80, 80}), "UI/coin")->raycastTarget = false;
  Text* tripled = AddText(Rect(reward, "CoinText", {110, 0}, {220, 120}), "0", 76, kWhite, true);
  Outlined(tripled, kGreenOutline)->alignment = TextAnchor::MiddleLeft;
  Mirrored(reward);
  // Read out as what it does and what it pays: the figure alone says nothing.
  Named(reward, "watch_ad");
  reward->GetComponent<AccessibleName>()->withText = true;
  GameObject* spinner = Pinned(reward, "AdLoad", {1, 1}, {-12, -12}, {64, 64});
  AddImage(spinner, "UI/spinner")->raycastTarget = false;
  spinner->AddComponent<AdLoad>();
}

// Grows in slowly once the panel opens.
void CollectButton(GameObject* panel) {
  // "Collect 183": the word, a coin and the amount drawn.
  GameObject* collect = Rect(panel, "noThanks", {0, -430}, {480, 130});
  AddImage(collect, "UI/button_blue", kWhite, ImageType::Sliced);
  OnPress(collect, false);
  Outlined(AddLabel(Rect(collect, "Text", {-80, 0}, {260, 110}), "collect", 50, kWhite, true))->alignment =
      TextAnchor::MiddleRight;
  AddImage(Rect(collect, "Coin", {90, 0}, {56, 56}), "UI/coin")->raycastTarget = false;
  Outlined(AddText(Rect(collect, "Amount", {175, 0}, {110, 100}), "0", 52, kWhite, true))->alignment =
      TextAnchor::MiddleLeft;
  Mirrored(collect);
  collect->SetLocalScale({0, 0, 0});
}

void SettlePanel(GameObject* menu) {
  GameObject* panel = ModalPanel(menu, "Settle");
  Ribbon(panel, {0, 580}, "order_complete");
  StageFaces(panel);
  EmojiArea(panel);
  RewardButton(panel);
  CollectButton(panel);
}

// Four slots, one per order of the cycle: the mark (first child) grows in when the order
// is done, the glow (second child) fades in on the next one.
void DaySlots(GameObject* back) {
  constexpr float kSize = 150;
  constexpr float kGap = 40;
  for (int i = 0; i < 4; ++i) {
    GameObject* slot = Rect(back, "Slot" + std::to_string(i), {(i - 1.5f) * (kSize + kGap), -60}, {kSize, kSize});
    AddImage(slot, "UI/day_slot", kSlot);
    GameObject* mark = Rect(slot, "Mark", {0, 0}, {kSize * 1.1f, kSize * 1.1f});
    AddImage(mark, "UI/mark_done")->raycastTarget = false;
    mark->SetLocalScale({0, 0, 0});
    GameObject* glow = Rect(slot, "Blink", {0, 0}, {kSize * 1.5f, kSize * 1.5f});
    AddImage(glow, "UI/glow", Color(1.0f, 0.85f, 0.3f, 0))->raycastTarget = false;
  }
}

void SettleDayPanel(GameObject* menu) {
  GameObject* panel = ModalPanel(menu, "SettleDayPanel");
  // Waits off the right edge and slides in to the middle.
  GameObject* back = Rect(panel, "back", {1200, 80}, {860, 560});
  AddImage(back, "UI/panel", kWhite, ImageType::Sliced);
  DaySlots(back);
  GameObject* day = Rect(back, "Day", {0, 150}, {600, 90});
  AddLabel(Rect(day, "Label", {-130, 0}, {240, 80}), "day", 56, kInk, true)->alignment = TextAnchor::MiddleRight;
  AddText(Rect(day, "DayText", {100, 0}, {180, 90}), "1", 72, kCoral, true)->alignment = TextAnchor::MiddleLeft;
  Mirrored(day);
  Mirrored(back);
}

void Picture(GameObject& root, const char* sprite, float size, Color tint) {
  root.rect().sizeDelta = {size, size};
  Image* image = AddImage(&root, sprite, tint);
  image->preserveAspect = true;
  image->raycastTarget = false;
}

}  // namespace

std::string SettleEmojiPath(int index) { return "SettleEmoji/" + std::to_string(index); }

void RegisterSettleTemplates(ResourceStore& store) {
  for (int i = 0; i < kSettleEmojiCount; ++i) {
    const EmojiLook look = kEmoji[i];
    store.RegisterPrefab(SettleEmojiPath(i), Prefab{"Emoji" + std::to_string(i), [look](GameObject& root) {
                                                      Picture(root, look.sprite, look.size, look.tint);
                                                    }});
  }
  store.RegisterPrefab(kCoinTemplate,
                       Prefab{kCoinTemplate, [](GameObject& root) { Picture(root, "UI/coin", 84, kWhite); }});
}

void BuildSettlePanels(GameObject* menu) {
  ResourceStore& store = Engine::Current().resources();
  if (!store.HasPrefab(kCoinTemplate)) RegisterSettleTemplates(store);
  SettlePanel(menu);
  SettleDayPanel(menu);
}

void WireSettlePanels(CanvasOnClick& hud, GameObject* menu) {
  hud.emojiUi = menu->Find("Settle/emojiUi");
  if (!hud.emojiUi) Log::Error("interface: no settlement emoji area under \"" + menu->name + "\"");
  hud.settleEmoji.clear();
  for (int i = 0; i < kSettleEmojiCount; ++i) hud.settleEmoji.push_back(Resources::LoadPrefab(SettleEmojiPath(i)));
}

}  // namespace bistrova::content
