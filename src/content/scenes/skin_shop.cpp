// The skin shop panel, the nine shop-front looks on the back wall and counter, and the
// serving boards dressed to match. The looks follow the shop-front thumbnails
// "UI/skin_<n>" (same colours, same order).
#include "content/scenes/skin_shop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "content/scenes/kit.h"
#include "hud/canvas_on_click.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/screen_layout.h"
#include "platform/ui/pressables.h"
#include "platform/ui/widgets.h"
#include "skins/skin_controller.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

// Striped and Scalloped alternate the stripe colour with white on the slope, while Fringed paints
// the whole slope in it. The kinds differ further in the flap along the front edge.
enum class Awning { Striped, Scalloped, Fringed };
// Round has a branch of its own in SignPiece; Board and Lights share the other one, so a change to
// the plain board shows on both.
enum class Sign { Board, Round, Lights };  // Lights: a board with a marquee
enum class Edge { Strip, Studs };

// One row of the look table. The row number is the skin id, so rows must stay in thumbnail order.
struct SkinLook {
  const char* name;
  // The fields reach further than their names: wall paints only the serving board's face, door the
  // strip along the counter, and stripe also the wainscot, studs or piping and the board's ring.
  Color wall, sign, stripe, door, trim;
  Awning awning;
  Sign signKind;
  Edge edge;
};

// Same themes as the thumbnails, in skin order.
const SkinLook kLooks[kSkinCount] = {
    {"ClassicRed", Color::Hex(0xFFF2DA), Color::Hex(0xE8403A), Color::Hex(0xE8403A), Color::Hex(0x9A5A2E),
     Color::Hex(0x8A3A20), Awning::Striped, Sign::Board, Edge::Strip},
    {"HarbourBlue", Color::Hex(0xE9F3FF), Color::Hex(0x2F7DE0), Color::Hex(0x3B9BFF), Color::Hex(0x2A4A8A),
     Color::Hex(0x1F3F7A), Awning::Scalloped, Sign::Round, Edge::Studs},
    {"GardenGreen", Color::Hex(0xF3FBE6), Color::Hex(0x3AA84A), Color::Hex(0x56C45E), Color::Hex(0x7A5A2E),
     Color::Hex(0x2A6A30), Awning::Fringed, Sign::Board, Edge::Strip},
    {"Violet", Color::Hex(0xF7EFFF), Color::Hex(0x8A4AD8), Color::Hex(0xA56EF0), Color::Hex(0x5A3A8A),
     Color::Hex(0x4A2A7A), Awning::Scalloped, Sign::Lights, Edge::Strip},
    {"SunsetOrange", Color::Hex(0xFFF6E6), Color::Hex(0xFF8A1A), Color::Hex(0xFFA53A), Color::Hex(0x8A4A1A),
     Color::Hex(0x8A4A10), Awning::Striped, Sign::Round, Edge::Studs},
    {"CandyPink", Color::Hex(0xFFF0F6), Color::Hex(0xF2568E), Color::Hex(0xFF7AA8), Color::Hex(0x9A3A5A),
     Color::Hex(0x8A2A4A), Awning::Scalloped, Sign::Board, Edge::Studs},
    {"MintTeal", Color::Hex(0xEEFCFA), Color::Hex(0x1FA898), Color::Hex(0x36C8B6), Color::Hex(0x2A5A56),
     Color::Hex(0x1A5A52), Awning::Fringed, Sign::Round, Edge::Strip},
    {"Chocolate", Color::Hex(0xF7E6D2), Color::Hex(0x6A3A1E), Color::Hex(0x8A5030), Color::Hex(0x4A2812),
     Color::Hex(0x4A2812), Awning::Striped, Sign::Lights, Edge::Studs},
    {"NightGold", Color::Hex(0x3A4476), Color::Hex(0xF2B61A), Color::Hex(0xFFCC3A), Color::Hex(0x1E244A),
     Color::Hex(0xB8860A), Awning::Fringed, Sign::Lights, Edge::Strip},
};

// ---------------------------------------------------------------- the restaurant's looks

// The shop room's layout: the back wall's face, the window on it (1.6 wide, top at 2.7) with
// its valance, the wainscot under the rail at 0.8, the beams under the ceiling from 3.44 up,
// and the counter top.
constexpr float kWallZ = 5.2f;
constexpr float kWallWidth = 7.4f;
constexpr float kWainscotTop = 0.8f;
constexpr float kSignY = 3.22f;
// The awning hangs from the wall over the window and slopes down towards the counter; its
// flap hangs in front of the window's own valance, which it hides from both views.
constexpr Vec3 kAwningAt{0, 2.9f, kWallZ - 0.26f};
constexpr float kAwningDepth = 0.5f;
constexpr float kAwningTilt = -34;
constexpr float kAwningWidth = 1.92f;
// An even count, so the alternating stripes start coloured at one end and finish white at the
// other; each is 1.92 / 8 = 0.24 wide.
constexpr int kAwningStripes = 8;
// Front edge of the awning, and the flap hanging from it.
constexpr Vec3 kAwningLip{0, 2.76f, kWallZ - 0.467f};
constexpr float kFlapHeight = 0.18f;
// Garlands along the wall either side of the sign, under the beams.
constexpr float kGarlandY = 3.34f;
constexpr float kGarlandInner = 1.0f;
constexpr float kGarlandOuter = 3.5f;
// The counter's near edge as the cook sees it.
constexpr float kCounterEdgeZ = -0.85f;
constexpr float kCounterTopY = 1.0f;
constexpr float kCounterWidth = 5.24f;

constexpr Color kBulb = Color::Hex(0xFFF3B0);

// The 0.02 thickness lies along the disc's own axis, which the turn points out of the wall.
// Callers layer discs by z, a smaller z being nearer the viewer.
GameObject* FacingCamera(GameObject* parent, std::string name, MeshShape shape, Vec3 at, float diameter, Color color) {
  // Discs lie flat; turned up they face the counter.
  return Solid(parent, std::move(name), shape, at, {diameter, 0.02f, diameter}, color, {-90, 0, 0});
}

// The half turn about z makes the cone point down. Callers lower it by half its size, 0.09 for
// 0.18 and 0.08 for 0.16, to hang it from an edge.
GameObject* Pennant(GameObject* parent, Vec3 at, float size, Color color) {
  return Solid(parent, "Pennant", MeshShape::Cone, at, {size * 0.8f, size, 0.02f}, color, {0, 0, 180});
}

// Builds the tilted slope first, then the flap for the look's kind. Striped and Fringed return
// early; what follows them is the scalloped flap.
void AwningPiece(GameObject* look, const SkinLook& s) {
  GameObject* awning = Node(look, "Awning", kAwningAt, {kAwningTilt, 0, 0});
  const float w = kAwningWidth / kAwningStripes;
  // Centre of stripe i, measured from the awning's middle: stripe 0 is at -0.96 + 0.12 = -0.84 and
  // stripe 7 at 0.84. Slope and flap both use it, which keeps their stripes in line.
  auto stripeX = [w](int i) { return -kAwningWidth / 2 + w * (i + 0.5f); };
  for (int i = 0; i < kAwningStripes; ++i) {
    const bool coloured = s.awning == Awning::Fringed || i % 2 == 0;
    Solid(awning, "Stripe", MeshShape::Box, {stripeX(i), 0, 0}, {w, 0.025f, kAwningDepth},
          coloured ? s.stripe : kWhite);
  }
  // A child of the look and not of the tilted awning, so the flap hangs straight down.
  GameObject* flap = Node(look, "Flap", kAwningLip);
  // The flap's origin is the lip, so its centre lies half its height below.
  const float mid = -kFlapHeight / 2;
  if (s.awning == Awning::Striped) {
    for (int i = 0; i < kAwningStripes; ++i)
      Solid(flap, "Stripe", MeshShape::Box, {stripeX(i), mid, 0}, {w, kFlapHeight, 0.02f},
            i % 2 == 0 ? s.stripe : kWhite);
    return;
  }
  if (s.awning == Awning::Fringed) {
    Solid(flap, "Band", MeshShape::Box, {0, mid, 0}, {kAwningWidth, kFlapHeight, 0.02f}, s.trim);
    // An odd count, so both end flags have the sign's colour. They stand 1.92 / 9 = 0.213 apart
    // and are 0.144 wide, which leaves a gap between them.
    const int flags = 9;
    for (int i = 0; i < flags; ++i)
      Pennant(flap, {-kAwningWidth / 2 + kAwningWidth * (i + 0.5f) / flags, -kFlapHeight - 0.09f, -0.005f}, 0.18f,
              i % 2 ? kWhite : s.sign);
    return;
  }
  // The band covers the upper 0.12 of the flap. The scallops are centred on its lower edge and are
  // one stripe wide, so neighbours just touch and their lower halves hang below the band.
  Solid(flap, "Band", MeshShape::Box, {0, mid + 0.03f, 0}, {kAwningWidth, kFlapHeight - 0.06f, 0.02f}, kWhite);
  for (int i = 0; i < kAwningStripes; ++i)
    FacingCamera(flap, "Scallop", MeshShape::Disc, {stripeX(i), -kFlapHeight + 0.06f, -0.012f}, w,
                 i % 2 == 0 ? s.stripe : s.sign);
}

// Stacks thin layers out from the wall towards the viewer: rim, board, then underline or bulbs,
// and the emblem in front. Each layer needs a smaller z than the one it covers, or it disappears
// behind it.
void SignPiece(GameObject* look, const SkinLook& s) {
  GameObject* sign = Node(look, "Sign", {0, kSignY, kWallZ});
  float emblem = 0.26f;
  if (s.signKind == Sign::Round) {
    for (float x : {-0.5f, 0.5f})
      Solid(sign, "Wing", MeshShape::RoundedBox, {x, 0, -0.03f}, {0.56f, 0.18f, 0.04f}, s.stripe);
    FacingCamera(sign, "Rim", MeshShape::Cylinder, {0, 0, -0.04f}, 0.44f, s.trim);
    // Smaller than the rim by 0.06, which leaves a ring of trim 0.03 wide around it.
    FacingCamera(sign, "Board", MeshShape::Cylinder, {0, 0, -0.07f}, 0.38f, s.sign);
    emblem = 0.3f;
  } else {
    Solid(sign, "Rim", MeshShape::RoundedBox, {0, 0, -0.03f}, {1.56f, 0.4f, 0.05f}, s.trim);
    Solid(sign, "Board", MeshShape::RoundedBox, {0, 0, -0.065f}, {1.46f, 0.3f, 0.05f}, s.sign);
    // The two bars run from 0.25 to 0.65 either side of the middle, clear of the emblem, which
    // reaches only 0.13.
    for (float x : {-0.45f, 0.45f})
      Solid(sign, "Underline", MeshShape::Box, {x, -0.06f, -0.095f}, {0.4f, 0.025f, 0.01f}, s.stripe);
  }
  if (s.signKind == Sign::Lights) {
    // A marquee: bulbs along the board's top and bottom edges.
    const float bulbsAt = 0.17f;
    // The rows at 0.17 above and below fall on the trim border, between the board's edge at 0.15
    // and the rim's at 0.2. Nine bulbs 0.17 apart run from -0.68 to 0.68.
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 9; ++i) {
        GameObject* bulb =
            Solid(sign, "Bulb", MeshShape::Sphere, {-0.68f + 0.17f * i, row ? bulbsAt : -bulbsAt, -0.075f},
                  {0.055f, 0.055f, 0.055f}, kBulb);
        bulb->GetComponent<MeshRenderer>()->emission = 1.0f;
      }
  }
  GameObject* mark = Solid(sign, "Emblem", MeshShape::Quad, {0, 0.01f, -0.11f}, {emblem, emblem, 1}, kWhite);
  mark->GetComponent<MeshRenderer>()->texture = Resources::LoadSprite("UI/sandwich");
}

void WallPieces(GameObject* look, const SkinLook& s) {
  // A painted wainscot over the plain one, and its rail.
  Solid(look, "Wainscot", MeshShape::Box, {0, kWainscotTop / 2, kWallZ - 0.055f}, {kWallWidth, kWainscotTop, 0.01f},
        s.stripe);
  // Centred 0.02 above the wainscot and 0.06 high, the rail spans 0.79 to 0.85 and so covers the
  // wainscot's top edge.
  Solid(look, "Rail", MeshShape::Box, {0, kWainscotTop + 0.02f, kWallZ - 0.1f}, {kWallWidth, 0.06f, 0.04f}, s.trim);
  GameObject* garland = Node(look, "Garland", {0, kGarlandY, kWallZ - 0.06f});
  const Color flags[] = {s.sign, kWhite, s.stripe};
  for (float side : {-1.0f, 1.0f}) {
    Solid(garland, "String", MeshShape::Box, {side * (kGarlandInner + kGarlandOuter) / 2, 0.005f, 0},
          {kGarlandOuter - kGarlandInner, 0.012f, 0.012f}, s.trim);
    // Restarts on each side, so the two garlands mirror each other: both begin with the sign's
    // colour at the inner end.
    int n = 0;
    // Ten pennants a side, from 1.12 to 3.46; the next step, 3.72, would pass the string's end.
    for (float x = kGarlandInner + 0.12f; x < kGarlandOuter; x += 0.26f, ++n)
      Pennant(garland, {side * x, -0.08f, -0.01f}, 0.16f, flags[n % 3]);
  }
}

// A strip in the door colour, decorated with either studs or piping. The thirteen studs run from
// -2.4 to 2.4, inside the counter's half width of 2.62.
void CounterEdge(GameObject* look, const SkinLook& s) {
  GameObject* edge = Node(look, "CounterEdge", {0, kCounterTopY, kCounterEdgeZ});
  Solid(edge, "Strip", MeshShape::Box, {0, 0, 0}, {kCounterWidth, 0.05f, 0.04f}, s.door);
  if (s.edge == Edge::Studs)
    for (int i = 0; i < 13; ++i)
      Solid(edge, "Stud", MeshShape::Sphere, {-2.4f + 0.4f * i, 0, -0.025f}, {0.055f, 0.055f, 0.055f}, s.stripe);
  else
    Solid(edge, "Piping", MeshShape::Box, {0, 0.03f, -0.005f}, {kCounterWidth, 0.012f, 0.03f}, s.stripe);
}

// ---------------------------------------------------------------- the shop panel

constexpr Color kOutline = Color::Hex(0x7A3E1B);
// Partly transparent, so the thumbnail still shows through the lock.
constexpr Color kLockShade{1, 1, 1, 0.78f};
constexpr Color kBling = Color::Hex(0xFFE27A);
constexpr Color kPicked = Color::Hex(0x3CC85A);

// Item cells of the 3 x 3 page, in canvas units.
constexpr Vec2 kListAt{0, 30};
constexpr Vec2 kListSize{940, 570};
constexpr float kCellX = 300;
constexpr float kCellY = 185;
constexpr float kItemSize = 172;
constexpr float kBodyWidth = 1000;

// A piece that is found is returned as it is; the position and size apply only to a new one.
GameObject* Child(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
  if (GameObject* found = parent->FindChild(name)) return found;
  return Rect(parent, name, at, size);
}

// For decoration only: with raycastTarget off, taps pass through to the button or toggle
// underneath. Images that must catch taps are added with AddImage directly.
Image* Picture(GameObject* o, std::string_view sprite, Color color = kWhite) {
  Image* image = AddImage(o, sprite, color);
  image->raycastTarget = false;
  return image;
}

Button* EnsureButton(GameObject* o) {
  FingerSized(o);
  if (auto* b = o->GetComponent<Button>()) return b;
  return o->AddComponent<Button>();
}

// The panel's body is looked up by the literal name "GameObject", so renaming that object would
// get a second body built. One that is found gets no background or ribbon added.
GameObject* Body(GameObject* plane) {
  if (GameObject* body = plane->FindChild("GameObject")) return body;
  GameObject* body = Pinned(plane, "GameObject", {0.5f, 0}, {0, 520}, {1000, 960});
  AddImage(body, "UI/panel", kWhite, ImageType::Sliced);
  GameObject* title = Rect(body, "Ribbon", {0, 470}, {700, 150});
  Picture(title, "UI/ribbon", kCoral)->type = ImageType::Sliced;
  AddLabel(Fill(title, "Text", 24), "skins", 58, kWhite, true)->outlineColor = kOutline;
  return body;
}

// Checks each part separately, so a half-complete bar gains just what it lacks. A text that is
// already there keeps its own style and content.
Text* CoinFigure(GameObject* body) {
  GameObject* bar = Child(body, "Coins", {0, 350}, {380, 84});
  if (!bar->GetComponent<Image>()) AddImage(bar, "UI/panel_dark", kWhite, ImageType::Sliced)->raycastTarget = false;
  if (!bar->FindChild("Icon")) Picture(Rect(bar, "Icon", {-140, 0}, {68, 68}), "UI/coin");
  GameObject* figure = Child(bar, "coinNum", {30, 0}, {280, 70});
  if (auto* text = figure->GetComponent<Text>()) return text;
  Text* text = AddText(figure, "0", 52, kWhite, true);
  text->outlineColor = kOutline;
  return text;
}

void Item(GameObject* page, int index, ToggleGroup* group, const Ref<SkinController>& controller) {
  const int col = index % 3, row = index / 3;
  GameObject* item =
      Rect(page, "Skin" + std::to_string(index), {(col - 1) * kCellX, (1 - row) * kCellY}, {kItemSize, kItemSize});
  Picture(item, "UI/skin_" + std::to_string(index));

  GameObject* lock = Fill(item, "Lock", 6);
  AddImage(lock, "UI/panel_dark", kLockShade, ImageType::Sliced);
  FingerSized(lock)->most = {kCellX - 8, kCellY - 8};  // a press on it is answered
  const std::string skinKey = "skin_" + std::to_string(index);
  Named(lock, skinKey);
  lock->GetComponent<AccessibleName>()->detailKey = "locked";
  Picture(Rect(lock, "Icon", {0, 0}, {84, 84}), "UI/lock");

  GameObject* unlock = Fill(item, "UnLock");
  AddImage(unlock, "", Color::Clear());  // takes the taps
  auto* toggle = unlock->AddComponent<Toggle>();
  FingerSized(unlock)->most = {kCellX - 8, kCellY - 8};  // never onto the next item (SkinGridFit)
  Named(unlock, skinKey);
  unlock->GetComponent<AccessibleName>()->detailKey = "select";
  toggle->group = group;
  toggle->onValueChanged.AddListener([controller](bool isOn) {
    if (controller) controller->SelectStairSkin(isOn);
  });
  GameObject* pick = Fill(unlock, "Pick");
  GameObject* marker = Pinned(pick, "Pick1", {1, 0}, {-18, 18}, {66, 66});
  Picture(marker, "UI/circle", kPicked);
  Picture(Rect(marker, "Check", {0, 0}, {48, 48}), "UI/check");
  marker->SetActive(false);
  unlock->SetActive(false);

  GameObject* bling = Fill(item, "Bling", -14);
  Picture(bling, "UI/glow", kBling);
  bling->SetActive(false);
}

// Where a unit of the canvas is small on the screen (a tablet, a landscape window), three
// rows of items cannot each keep a finger-wide area: the nine then stand in two rows, five
// and four, a finger apart, and the list and the panel widen to hold them.
class SkinGridFit : public Behaviour {
 public:
  void LateUpdate() override {
    GameObject* body = gameObject();
    const float unit = body->lossyScale().x;
    if (!(unit > 0)) return;
    const float dp = screen_layout::PixelsPerDp(Screen::width(), Screen::height());
    const float finger = FingerTarget::kFingerDp * dp / unit + 8;  // with a gap
    const bool twoRows = finger > kCellY;
    const float pitch = twoRows ? std::max(finger, kItemSize + 20) : 0;
    if (twoRows == twoRows_ && pitch == pitch_) return;
    twoRows_ = twoRows, pitch_ = pitch;
    const Vec2 list = twoRows ? Vec2{std::max(kListSize.x, 5 * pitch + 20), kListSize.y} : kListSize;
    body->rect().sizeDelta.x = std::max(kBodyWidth, list.x + 60);
    GameObject* view = body->FindChild("SkinScrollView");
    GameObject* content = view ? view->FindChild("Content") : nullptr;
    GameObject* page = content ? content->FindChild("Random") : nullptr;
    if (!page) return;
    for (GameObject* o : {view, content, page}) o->rect().sizeDelta = list;
    for (int i = 0; i < page->childCount(); ++i) {
      GameObject* item = page->GetChild(i);
      const int col = i % 3, row = i / 3;
      Vec2 at{static_cast<float>(col - 1) * kCellX, static_cast<float>(1 - row) * kCellY};
      if (twoRows)
        at = i < 5 ? Vec2{(static_cast<float>(i) - 2) * pitch, pitch / 2}
                   : Vec2{(static_cast<float>(i - 5) - 1.5f) * pitch, -pitch / 2};
      item->SetLocalPosition({at.x, at.y, 0});
      const Vec2 most = twoRows ? Vec2{pitch - 8, pitch - 8} : Vec2{kCellX - 8, kCellY - 8};
      for (const char* part : {"UnLock", "Lock"})
        if (GameObject* o = item->FindChild(part))
          if (auto* target = o->GetComponent<FingerTarget>()) target->most = most;
    }
  }

 private:
  bool twoRows_ = false;
  float pitch_ = -1;
};

ScrollRect* SkinList(GameObject* body, const Ref<SkinController>& controller) {
  GameObject* view = Rect(body, "SkinScrollView", kListAt, kListSize);
  AddImage(view, "", Color::Clear());  // drags start anywhere in the list
  Named(view, "skins");
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = true;
  scroll->vertical = false;
  GameObject* content = Rect(view, "Content", {0, 0}, kListSize);
  scroll->content = content;
  scroll->viewport = view;
  // One page of nine; further pages would follow it to the right.
  GameObject* page = Rect(content, "Random", {0, 0}, kListSize);
  auto* group = page->AddComponent<ToggleGroup>();
  for (int i = 0; i < kSkinCount; ++i) Item(page, i, group, controller);
  body->AddComponent<SkinGridFit>();
  return scroll;
}

Button* UnlockButton(GameObject* buttons) {
  GameObject* b = Rect(buttons, "UnLockBtn", {-220, 0}, {400, 140});
  AddImage(b, "UI/button_orange", kWhite, ImageType::Sliced);
  Button* button = b->AddComponent<Button>();
  FingerSized(b);
  AddLabel(Rect(b, "Text", {0, 32}, {380, 62}), "random_unlock", 44, kWhite, true)->outlineColor = kOutline;
  Picture(Rect(b, "Coin", {-62, -26}, {58, 58}), "UI/coin");
  Text* price =
      AddText(Rect(b, "Price", {38, -26}, {150, 60}), std::to_string(SkinController::kUnlockPrice), 46, kWhite, true);
  price->outlineColor = kOutline;
  // All won: the button is grey for another reason.
  const auto poor = [] {
    const SkinController* shop = SkinController::instence.get();
    return shop && !shop->isAllUnlock;
  };
  GameObject* note = NotEnoughCoinsNote(b, {0, 104}, poor);
  AnswerDenied(b, button, note, poor);
  return button;
}

// The button, its spinner and its coins are each looked for by name and made only if missing, but
// the tap listener is added in either case.
void AdButton(GameObject* buttons) {
  GameObject* ad = buttons->FindChild("AdBtn");
  if (!ad) {
    ad = Rect(buttons, "AdBtn", {220, 0}, {400, 140});
    AddImage(ad, "UI/button_green", kWhite, ImageType::Sliced);
    Picture(Rect(ad, "Icon", {-140, 0}, {80, 80}), "UI/video");
    AddLabel(Rect(ad, "Text", {40, 0}, {280, 110}), "free_coins", 44, kWhite, true)->outlineColor = kOutline;
  }
  EnsureButton(ad)->onClick.AddListener([] {
    if (CanvasOnClick* hud = CanvasOnClick::instence.get())
      hud->WatchAdGetReward("Shop");
    else
      Log::Error("shop: no interface controller to ask for the advert");
  });
  if (!ad->FindChild("AdLoad")) {
    // Turns while no advert is ready; the ad controllers show and hide it.
    GameObject* spinner = Pinned(ad, "AdLoad", {1, 1}, {-10, -10}, {64, 64});
    Picture(spinner, "UI/spinner");
    spinner->AddComponent<AdLoad>();
  }
  // Five coins in a loose arc above the button, hidden as a group until they are switched on.
  if (!ad->FindChild("coinBling")) {
    GameObject* group = Rect(ad, "coinBling", {0, 140}, {300, 120});
    const Vec2 spots[] = {{-90, 10}, {-45, -20}, {0, 20}, {45, -15}, {90, 15}};
    for (int i = 0; i < 5; ++i) Picture(Rect(group, "Coin" + std::to_string(i), spots[i], {70, 70}), "UI/coin");
    group->SetActive(false);
  }
}

void CloseButton(GameObject* plane) {
  GameObject* close = plane->FindChild("Close");
  if (!close) {
    close = Pinned(plane, "Close", {0, 1}, {90, -90}, {120, 120});
    AddImage(close, "UI/circle", Color::Hex(0x5BA8E6));
    Picture(Rect(close, "Icon", {0, 0}, {78, 78}), "UI/home");
  }
  GoesBack(close);
  EnsureButton(close)->onClick.AddListener([] {
    if (CanvasOnClick* hud = CanvasOnClick::instence.get())
      hud->OpenShop(false);
    else
      Log::Error("shop: no interface controller to close the shop");
  });
}

// A locked skin is won by the random unlock: a press on one shakes it, says so under it
// and the words stay there.
void AnswerLockedSkins(GameObject* body) {
  GameObject* note = Rect(body, "LockedNote", {0, 0}, {620, 76});
  AddImage(note, "UI/panel_dark", Color(1, 1, 1, 0.92f), ImageType::Sliced)->raycastTarget = false;
  AddLabel(Fill(note, "Text", 6), "locked_hint", 44, Color::Hex(0xFFE9B0), true);
  note->AddComponent<KeepInWindow>();
  note->SetActive(false);
  Ref<GameObject> bodyRef = body, noteRef = note;
  GameObject* page = body->Find("SkinScrollView/Content/Random");
  for (int i = 0; page && i < page->childCount(); ++i) {
    GameObject* lock = page->GetChild(i)->FindChild("Lock");
    if (!lock) continue;
    Ref<GameObject> item = page->GetChild(i);
    AnswerDenied(lock, nullptr, note)->onDenied = [bodyRef, noteRef, item] {
      if (!bodyRef || !noteRef || !item) return;
      const Vec3 at = bodyRef->InverseTransformPoint(item->position());
      const float half = (bodyRef->rectSize().x - noteRef->rectSize().x) / 2;
      noteRef->SetLocalPosition({std::clamp(at.x, -half, half), at.y - kItemSize / 2 - 30, 0});
    };
  }
}

// An invisible image that still catches taps, since its raycastTarget is left on. Size, order and
// hidden state are also applied to a mask that was already there.
void Mask(GameObject* body) {
  // Stretched far past the panel so that it covers the whole screen, and drawn last so that
  // nothing of the interface is in front of it.
  GameObject* mask = body->FindChild("Mask");
  if (!mask) {
    mask = Fill(body, "Mask");
    AddImage(mask, "", Color::Clear());
  }
  mask->rect().sizeDelta = {6000, 8000};
  // The count includes the mask itself, hence the - 1. This holds only for children present now,
  // so pieces must be added to the body before this call.
  mask->SetSiblingIndex(body->childCount() - 1);
  // Left on, it would swallow the taps meant for the panel beneath it.
  mask->SetActive(false);
}

}  // namespace

// Each look is a complete set of pieces under its own node, so changing skin means switching one
// node off and another on, with no rebuilding. Child i must stay skin i.
GameObject* BuildSkinPlane() {
  GameObject* root = GameObject::Create(kSkinPlaneName);
  for (int i = 0; i < kSkinCount; ++i) {
    const SkinLook& s = kLooks[i];
    GameObject* look = Node(root, "Skin" + std::to_string(i) + "_" + s.name);
    WallPieces(look, s);
    AwningPiece(look, s);
    SignPiece(look, s);
    CounterEdge(look, s);
    look->SetActive(false);
  }
  return root;
}

SkinController* BuildSkinShop(GameObject* shop, GameObject* skinPlane) {
  auto* controller = shop->GetComponent<SkinController>();
  if (!controller) controller = shop->AddComponent<SkinController>();
  Ref<SkinController> ref = controller;

  GameObject* plane = shop->FindChild("Plane");
  if (!plane) {
    plane = Fill(shop, "Plane");
    plane->SetActive(false);
  }
  GameObject* body = Body(plane);
  // The body goes in front of the rest of the panel, so that its mask covers all of it.
  body->SetSiblingIndex(plane->childCount() - 1);

  controller->coinNum = CoinFigure(body);
  SkinList(body, ref);
  GameObject* buttons = Child(body, "Btn", {0, -390}, {900, 150});
  controller->_planeUnLockBtn = UnlockButton(buttons);
  AdButton(buttons);
  CloseButton(plane);
  AnswerLockedSkins(body);
  Mask(body);

  controller->skinPlane = skinPlane;
  controller->nowIndex = 0;
  controller->defaultSkinData = SkinData{};
  return controller;
}

// Works in two passes: first it fills the set up to nine boards, then it colours old and new ones
// alike. Boards are matched by child position, not by name, and any beyond the ninth are left
// alone.
void DressServingBoards(GameObject* settlePallet) {
  // Starts at the current count, so a set of four gets boards 4 to 8 and a full set gets none.
  for (int i = settlePallet->childCount(); i < kSkinCount; ++i) {
    GameObject* board = Node(settlePallet, "Pallet" + std::to_string(i));
    // White is only a start, as the second pass recolours rim and face. The face is narrower, 0.54
    // against 0.62, so the rim shows around it.
    AddMesh(board, MeshShape::Cylinder, {0.62f, 0.03f, 0.62f}, kWhite);
    Solid(board, "Face", MeshShape::Cylinder, {0, 0.004f, 0}, {0.54f, 0.032f, 0.54f}, kWhite);
    board->SetActive(false);
  }
  for (int i = 0; i < kSkinCount; ++i) {
    const SkinLook& s = kLooks[i];
    GameObject* board = settlePallet->GetChild(i);
    // The board's own mesh is its rim; whatever sits on it is its face.
    std::vector<MeshRenderer*> meshes;
    // Gathered before the trim is added, so the trim keeps its stripe colour. The true takes in
    // inactive objects, which is needed because new boards are hidden.
    board->GetComponentsInChildren<MeshRenderer>(meshes, true);
    for (MeshRenderer* mesh : meshes) mesh->color = mesh->gameObject() == board ? s.sign : s.wall;
    // A ring of the awning's colour just inside the rim.
    Vec3 rim{0.6f, 0.03f, 0.6f};
    // The ring is scaled to the board's own mesh when it has one, and to 0.6 otherwise. For a
    // board made here it is 0.62 * 0.84 = 0.52 across, just inside the face's edge.
    if (auto* own = board->GetComponent<MeshRenderer>()) rim = own->size;
    Solid(board, "Trim", MeshShape::Torus, {0, 0.022f, 0}, {rim.x * 0.84f, 0.016f, rim.z * 0.84f}, s.stripe);
  }
}

}  // namespace bistrova::content
