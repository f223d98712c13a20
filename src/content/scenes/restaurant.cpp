// Where the restaurant's items stand and how the build view is wired: items and their
// looks, guests, upgrade buttons with price bubbles, movers, grounds and the camera pan.
#include "content/scenes/restaurant.h"

#include <algorithm>
#include <string>
#include <vector>

#include "upgrades/build_manager.h"
#include "upgrades/build_types.h"
#include "upgrades/camera_move.h"
#include "upgrades/price_tag.h"
#include "upgrades/spread_buttons.h"
#include "content/scenes/kit.h"
#include "content/scenes/restaurant_looks.h"
#include "hud/sound_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pressables.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;
namespace looks = restaurant;

enum class Kind { Table, Clock, Machine, Sign, PatioTable, Bar, LeafyTree, Pine };

struct Item {
  BuildTypes type;
  Kind kind;
  Vec3 at;       // world position of the item's origin
  Vec3 button;   // where its upgrade button floats, from the item's origin
  Color accent;  // tables, parasols and blossoms
};

constexpr Vec3 kTableButton{0, 1.55f, 0.85f};
constexpr Vec3 kTreeButton{0, 3.4f, 0};

// In BuildTypes order: button i and item object i belong together. Tables and the bar
// stand on the shop floor (the back wall's inner face is at z 5.2, the side walls at
// x 3.7), the clock and sign on the back wall, the machine on the counter top (y 1.04),
// the patio tables and trees outside.
const Item kItems[kBuildTypeCount] = {
    {BuildTypes::table0, Kind::Table, {1.5f, 0, 2.0f}, kTableButton, kCoral},
    {BuildTypes::table1, Kind::Table, {2.9f, 0, 2.0f}, kTableButton, kTeal},
    {BuildTypes::table2, Kind::Table, {-2.75f, 0, 1.8f}, kTableButton, kSunny},
    {BuildTypes::table3, Kind::Table, {2.35f, 0, 3.85f}, kTableButton, Color::Hex(0x9A7BE0)},
    {BuildTypes::clock, Kind::Clock, {-2.7f, 2.65f, 5.18f}, {0, 0.72f, -0.15f}, {}},
    {BuildTypes::machine, Kind::Machine, {-2.0f, 1.04f, 0.42f}, {0, 1.05f, 0.1f}, {}},
    {BuildTypes::sign, Kind::Sign, {0, 4.0f, 5.3f}, {0, -0.8f, -0.3f}, {}},
    {BuildTypes::outsideTable0, Kind::PatioTable, {-1.7f, 0.02f, 7.1f}, {0, 3.0f, 0.3f}, kCoral},
    {BuildTypes::outsideTable1, Kind::PatioTable, {1.7f, 0.02f, 7.1f}, {0, 3.0f, 0.3f}, kTeal},
    {BuildTypes::bar, Kind::Bar, {-3.2f, 0, 3.75f}, {0.45f, 1.85f, 0.45f}, {}},
    {BuildTypes::tree1, Kind::LeafyTree, {-4.85f, 0, -1.6f}, kTreeButton, Color::Hex(0xFF8FB1)},
    {BuildTypes::tree2, Kind::Pine, {-4.85f, 0, 4.6f}, kTreeButton, {}},
    {BuildTypes::tree3, Kind::LeafyTree, {-3.9f, 0, 8.9f}, kTreeButton, Color::Hex(0xFFA23A)},
    {BuildTypes::tree4, Kind::Pine, {0, 0, 9.3f}, kTreeButton, {}},
    {BuildTypes::tree5, Kind::LeafyTree, {3.9f, 0, 8.9f}, kTreeButton, kWhite},
    {BuildTypes::tree6, Kind::Pine, {4.85f, 0, 4.6f}, kTreeButton, {}},
    {BuildTypes::tree7, Kind::LeafyTree, {4.85f, 0, -1.6f}, kTreeButton, Color::Hex(0xE8413C)},
};

int Levels(Kind kind) { return kind == Kind::Pine ? 2 : 3; }

void AddLook(GameObject* look, const Item& item, int level) {
  switch (item.kind) {
    case Kind::Table:
      looks::TableLook(look, level, item.accent);
      break;
    case Kind::Clock:
      looks::ClockLook(look, level);
      break;
    case Kind::Machine:
      looks::MachineLook(look, level);
      break;
    case Kind::Sign:
      looks::SignLook(look, level);
      break;
    case Kind::PatioTable:
      looks::PatioTableLook(look, level, item.accent);
      break;
    case Kind::Bar:
      looks::BarLook(look, level);
      break;
    case Kind::LeafyTree:
      looks::LeafyTreeLook(look, level, item.accent);
      break;
    case Kind::Pine:
      looks::PineLook(look, level);
      break;
  }
}

// Item objects named as their preference keys, each with one hidden look per level.
GameObject* Items(GameObject* restaurantRoot) {
  GameObject* upBuild = Node(restaurantRoot, "upBuild");
  for (const Item& item : kItems) {
    GameObject* object = Node(upBuild, std::string(BuildTypeName(item.type)), item.at);
    for (int level = 1; level <= Levels(item.kind); ++level) {
      GameObject* look = Node(object, "Level" + std::to_string(level));
      AddLook(look, item, level);
      look->SetActive(false);
    }
  }
  return upBuild;
}

GameObject* Guests(GameObject* restaurantRoot) {
  GameObject* guests = Node(restaurantRoot, "allBuildHuman");
  const Color shirts[] = {Color::Hex(0x5BA8E6), Color::Hex(0xFF8FB1), Color::Hex(0x7ED957), Color::Hex(0xFFC94A)};
  const Color hair[] = {Color::Hex(0x5A3A2A), Color::Hex(0x2B2B2B), Color::Hex(0xE8C15A), Color::Hex(0xB5472E)};
  constexpr float kSeatHeight = 0.48f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 seat = kItems[i].at + looks::kGuestSeat + Vec3{0, kSeatHeight, 0};
    looks::SeatedFigure(guests, std::string(BuildTypeName(kItems[i].type)), seat, shirts[i], hair[i])->SetActive(false);
  }
  return guests;
}

// ---------------------------------------------------------------- grounds and movers

constexpr float kRoadX = 6.3f;
constexpr float kRoadNear = -4.6f;
constexpr float kRoadFar = 11.0f;
constexpr float kRoadWidth = 1.4f;

void Grounds() {
  GameObject* grounds = GameObject::Create("Grounds");
  // Wide enough to reach past the sides of a landscape window.
  Solid(grounds, "Grass", MeshShape::Box, {0, -0.065f, 20.0f}, {160, 0.1f, 100}, Color::Hex(0x9FD98A));
  Solid(grounds, "Patio", MeshShape::Box, {0, 0, 6.9f}, {6.4f, 0.04f, 2.8f}, Color::Hex(0xE3D3C0));
  const Color asphalt = Color::Hex(0x5C5F66);
  const float midZ = (kRoadNear + kRoadFar) * 0.5f, lengthZ = kRoadFar - kRoadNear + kRoadWidth;
  for (float x : {-kRoadX, kRoadX})
    Solid(grounds, "Road", MeshShape::Box, {x, 0, midZ}, {kRoadWidth, 0.02f, lengthZ}, asphalt);
  for (float z : {kRoadNear, kRoadFar})
    Solid(grounds, "Road", MeshShape::Box, {0, 0, z}, {2 * kRoadX - kRoadWidth, 0.02f, kRoadWidth}, asphalt);
  for (float z = kRoadNear + 1.0f; z < kRoadFar - 0.5f; z += 1.5f)
    for (float x : {-kRoadX, kRoadX})
      Solid(grounds, "Dash", MeshShape::Box, {x, 0.012f, z}, {0.1f, 0.005f, 0.6f}, kCream);
  for (float x = -kRoadX + 1.2f; x < kRoadX - 0.8f; x += 1.5f)
    for (float z : {kRoadNear, kRoadFar})
      Solid(grounds, "Dash", MeshShape::Box, {x, 0.012f, z}, {0.6f, 0.005f, 0.1f}, kCream);
  for (float x : {-5.2f, 5.2f})
    for (float z : {-3.5f, 9.9f}) {
      GameObject* lamp = Node(grounds, "StreetLamp", {x, 0, z});
      Solid(lamp, "Post", MeshShape::Cylinder, {0, 1.2f, 0}, {0.08f, 2.4f, 0.08f}, kInk);
      Solid(lamp, "Lamp", MeshShape::Sphere, {0, 2.5f, 0}, {0.28f, 0.28f, 0.28f}, Color::Hex(0xFFF3B0))
          ->GetComponent<MeshRenderer>()
          ->emission = 0.9f;
    }
}

// The car's loop round the shop (the ninth point is where it starts, so the loop is
// seamless) and the cloud's drift; waypoints share the movers' frame.
void Movers() {
  GameObject* movers = GameObject::Create("Movers");
  const float y = 0.01f;
  const Vec3 start{-kRoadX, y, 3.0f};
  const float corner = 0.9f;
  const Vec3 carRoute[9] = {
      {-kRoadX, y, kRoadFar - corner},  {-kRoadX + corner, y, kRoadFar},  {kRoadX - corner, y, kRoadFar},
      {kRoadX, y, kRoadFar - corner},   {kRoadX, y, kRoadNear + corner},  {kRoadX - corner, y, kRoadNear},
      {-kRoadX + corner, y, kRoadNear}, {-kRoadX, y, kRoadNear + corner}, start};
  GameObject* car = looks::Car(movers, start);
  GameObject* carPoints = Node(movers, "CarRoute");
  for (int i = 0; i < 9; ++i) Node(carPoints, "Point" + std::to_string(i), carRoute[i]);

  const Vec3 cloudStart{-7.5f, 6.8f, 1.0f};
  const Vec3 cloudRoute[] = {{-3, 7.2f, 7.5f}, {3, 6.8f, 8.0f},   {7.5f, 7.2f, 2.0f},
                             {4, 6.6f, -4.0f}, {-3, 7.0f, -4.5f}, cloudStart};
  GameObject* cloud = looks::Cloud(movers, cloudStart);
  GameObject* cloudPoints = Node(movers, "CloudRoute");
  int n = 0;
  for (Vec3 p : cloudRoute) Node(cloudPoints, "Point" + std::to_string(n++), p);

  auto* control = movers->AddComponent<BuildMoveControll>();
  control->moveGameObject = {car, cloud};
  control->pos = {carPoints, cloudPoints};
}

// ---------------------------------------------------------------- upgrade buttons

constexpr float kUiUnit = 0.006f;  // metres per canvas unit of the build view's canvas

const char* Picture(Kind kind) {
  switch (kind) {
    case Kind::Table:
      return "UI/build_table";
    case Kind::Clock:
      return "UI/build_clock";
    case Kind::Machine:
      return "UI/build_machine";
    case Kind::Sign:
      return "UI/build_sign";
    case Kind::PatioTable:
      return "UI/build_patio";
    case Kind::Bar:
      return "UI/build_bar";
    case Kind::LeafyTree:
      return "UI/build_tree";
    case Kind::Pine:
      return "UI/build_pine";
  }
  return "UI/hammer";
}

// A round button showing what it builds, with a small hammer badge and its price tag.
constexpr float kButtonSize = 130;
constexpr float kBubbleAbove = 140;
constexpr Color kBubbleGreen = Color::Hex(0x3CC85A);

GameObject* UpgradeButton(GameObject* canvas, const Item& item, const Ref<BuildManager>& manager) {
  GameObject* button = Rect(canvas, std::string(BuildTypeName(item.type)), {}, {kButtonSize, kButtonSize});
  button->SetLocalPosition((item.at + item.button) / kUiUnit);
  AddImage(button, "UI/circle", kSunny);
  button->AddComponent<BuildType>()->buildType = item.type;
  button->AddComponent<BuildPlus>();
  button->AddComponent<Button>()->onClick.AddListener([manager] {
    if (SoundManager* s = SoundManager::SoundInhere.get()) s->PlayPointSound();  // a tap clicks
    if (manager) manager->ShowPriceOnClick();
  });

  // Child 0: the price bubble, itself the buy button; its child 0 the price. Its tail
  // points at the button it opened from (it opens below when there is no room above).
  // Narrow enough to stay clear of the walls next to the tables by them.
  GameObject* bubble = Rect(button, "Price", {0, kBubbleAbove}, {236, 100});
  AddImage(bubble, "UI/button_green", kWhite, ImageType::Sliced);
  bubble->AddComponent<Button>()->onClick.AddListener([manager] {
    if (manager) manager->UpgradeOnClick();
  });
  Text* price = AddText(Rect(bubble, "Text", {26, 2}, {160, 80}), "1500", 56, kWhite, true);
  price->outlineColor = Color::Hex(0x2F7A1F);
  AddImage(Rect(bubble, "Coin", {-76, 2}, {62, 62}), "UI/coin")->raycastTarget = false;
  AnswerDenied(bubble, bubble->GetComponent<Button>(), NotEnoughCoinsNote(bubble, {0, 86}));
  // Read out as what a press does, what it builds and what it costs.
  const std::string itemKey = "item_" + std::string(BuildTypeName(item.type));
  auto* bubbleName = bubble->AddComponent<AccessibleName>();
  bubbleName->key = "build_it";
  bubbleName->detailKey = itemKey;
  bubbleName->withText = true;
  GameObject* tail = Rect(bubble, "Tail", {0, -52}, {34, 34});
  tail->SetLocalEulerAngles({0, 0, 45});
  AddImage(tail, "", kBubbleGreen)->raycastTarget = false;
  tail->SetSiblingIndex(1);  // after the price, which stays child 0
  bubble->SetLocalScale({0, 0, 0});
  bubble->SetActive(false);

  AddImage(Rect(button, "Icon", {0, 2}, {104, 104}), Picture(item.kind))->raycastTarget = false;
  GameObject* badge = Rect(button, "Badge", {46, -46}, {54, 54});
  AddImage(badge, "UI/circle", Color::Hex(0x5BA8E6))->raycastTarget = false;
  AddImage(Rect(badge, "Hammer", {0, 0}, {40, 40}), "UI/hammer")->raycastTarget = false;

  // Under the button, what its next level costs, before any bubble is opened.
  GameObject* tag = Rect(button, "Tag", {0, -kButtonSize * 0.5f - 22}, {136, 44});
  auto* priceTag = tag->AddComponent<PriceTag>();
  priceTag->item = std::string(BuildTypeName(item.type));
  priceTag->affordable = kBubbleGreen;
  priceTag->dear = Color::Hex(0xA3ACBD);
  priceTag->face = AddImage(tag, "", kBubbleGreen);
  priceTag->face->raycastTarget = false;
  AddImage(Rect(tag, "Coin", {-48, 0}, {34, 34}), "UI/coin")->raycastTarget = false;
  priceTag->price = AddText(Rect(tag, "Text", {16, 1}, {96, 42}), "1500", 32, kWhite, true);
  priceTag->price->raycastTarget = false;
  auto* name = button->AddComponent<AccessibleName>();  // its price alone would say nothing
  name->key = itemKey;
  name->withText = true;
  return button;
}

// The interface that stands over the build view: the coin counter, the close button, the
// title ribbon, the hint and the income block.
void KeepClearOfTheInterface(SpreadButtons& spread, GameObject* menu) {
  for (const char* path :
       {"Coin", "Coin/AdBtn", "BuildPanel/Close", "BuildPanel/Top/Ribbon", "BuildPanel/Hint", "BuildPanel/TimeReward"})
    if (GameObject* element = menu->Find(path))
      spread.keepClear.emplace_back(element);
    else
      Log::Error("restaurant: no \"" + std::string(path) + "\" for the upgrade buttons to keep clear of");
}

GameObject* UpgradeButtons(GameObject* buildOpen, GameObject* menu, GameObject* upBuild,
                           const Ref<BuildManager>& manager) {
  GameObject* canvasObject = GameObject::Create("BuildUi", buildOpen);
  canvasObject->rect().sizeDelta = {0, 0};  // buttons are placed in the world, not by anchors
  canvasObject->SetLocalScale({kUiUnit, kUiUnit, kUiUnit});
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->renderMode = CanvasMode::WorldSpace;
  // Added before the buttons' BuildPlus, after the camera's pan: each frame the buttons are
  // placed where the camera now is, then turned to it.
  auto* spread = canvasObject->AddComponent<SpreadButtons>();
  spread->buttonUnits = kButtonSize;
  KeepClearOfTheInterface(*spread, menu);
  for (const Item& item : kItems) {
    UpgradeButton(canvasObject, item, manager);
    spread->anchors.push_back(item.at + item.button);
    spread->items.emplace_back(upBuild->FindChild(std::string(BuildTypeName(item.type))));
  }
  return canvasObject;
}

// ---------------------------------------------------------------- the roof

// Lifts the shop's ceiling while the build view is open, so that the view looks in.
class Cutaway : public Behaviour {
 public:
  std::vector<Ref<GameObject>> roof;
  void OnEnable() override { Show(false); }
  void OnDisable() override { Show(true); }

 private:
  void Show(bool shown) {
    for (const Ref<GameObject>& part : roof)
      if (part) part->SetActive(shown);
  }
};

void LiftRoof(GameObject* buildOpen) {
  Scene* scene = Engine::Current().scenes().sceneForNewObjects();
  GameObject* room = scene ? scene->FindRoot("ShopRoom") : nullptr;
  auto* cutaway = buildOpen->AddComponent<Cutaway>();
  if (room)
    for (int i = 0; i < room->childCount(); ++i)
      if (GameObject* part = room->GetChild(i); part->name == "Ceiling" || part->name == "Beam")
        cutaway->roof.emplace_back(part);
  if (cutaway->roof.empty()) Log::Info("restaurant: the shop has no ceiling to lift in the build view");
}

// ---------------------------------------------------------------- camera

// Brings the build-view camera closer where a window shows the world smaller than a 9:16
// phone does (landscape, tablets), so the restaurant keeps its size against the
// finger-sized buttons and they need not crowd; then, as the view opens, moves it back
// and over until every upgrade button stands wholly in the room the interface leaves
// free, so that no button waits beyond an edge to be dragged in. A view that already
// shows them all keeps its look. Once the player drags, the view is theirs.
// A closer view shows less of the ground, so the pan may go that much further: the view
// can still reach every corner a phone's view reaches.
class BuildViewZoom : public Behaviour {
 public:
  Ref<CameraMove> pan;
  Ref<SpreadButtons> spread;
  // The fixed interface over the view.
  std::vector<Ref<GameObject>> fixed;
  float xMin = 0, xMax = 0, zMin = 0, zMax = 0;  // the pan's limits on a phone

  void OnEnable() override { Reframe(); }

  void Update() override {
    if (!pan || !pan->m_Camera) return;
    const Engine& engine = Engine::Current();
    const float dp = screen_layout::PixelsPerDp(engine.screenWidth(), engine.screenHeight());
    const float focalDp = pan->m_Camera->focalPixels() / dp;
    const float near =
        std::clamp((kDistance + kBeyond) * focalDp / kPhoneFocalDp - kBeyond, pan->minDistance, kDistance);
    const Vec2 screen{static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())};
    if (screen.x != screen_.x || screen.y != screen_.y) screen_ = screen, Reframe();
    // A press that moves the view (not a tap on a button) hands it to the player.
    const Input* input = Input::Get();
    const Vec3 moved = pan->m_CameraOffset - framedAt_;
    if ((Input::touchCount() > 0 || (input && input->rawMouseHeld(0))) && fitted_ > 0 && moved.SqrLength() > 1e-8f)
      framing_ = false;
    // Framed while the camera swings in (the pan control on), until the player takes over.
    if (framing_ && pan->enabled()) Frame(near, dp);
    if (spread) {
      spread->holdInView = framing_;
      spread->holdWithin = Room(dp, false);
    }
    pan->distance = fitted_ > 0 ? fitted_ : near;
    // What the view lacks of a phone's, in metres at the restaurant, half on each side.
    const PixelRect view = pan->m_Camera->viewRect();
    const float metresPerDp = (pan->distance + kBeyond) / focalDp;
    const float shortX = std::max(0.0f, kPhoneViewDp.x - view.width / dp) * 0.5f * metresPerDp;
    const float shortZ = std::max(0.0f, kPhoneViewDp.y - view.height / dp) * 0.5f * metresPerDp * kGroundPerScreen;
    // Never further than where the outermost button stands in the middle of the view.
    Vec2 least{1e9f, 1e9f}, most{-1e9f, -1e9f};
    const Vec3 ahead = pan->m_Camera->forward();
    for (const Item& item : kItems) {
      const Vec3 a = item.at + item.button;
      const Vec3 focus = ahead.y < -0.01f ? a - ahead * ((a.y - pan->m_CameraOffset.y) / ahead.y) : a;
      least = {std::min(least.x, focus.x), std::min(least.y, focus.z)};
      most = {std::max(most.x, focus.x), std::max(most.y, focus.z)};
    }
    pan->xMin = std::min(xMin, std::max(xMin - shortX, least.x)),
    pan->xMax = std::max(xMax, std::min(xMax + shortX, most.x));
    pan->zMin = std::min(zMin, std::max(zMin - shortZ, least.y)),
    pan->zMax = std::max(zMax, std::min(zMax + shortZ, most.y));
    // The framed view stays within reach of the pan.
    const Vec3 at = pan->m_CameraOffset;
    pan->xMin = std::min(pan->xMin, at.x), pan->xMax = std::max(pan->xMax, at.x);
    pan->zMin = std::min(pan->zMin, at.z), pan->zMax = std::max(pan->zMax, at.z);
  }

 private:
  // The screen box (pixels) of the points the buttons stand for, seen with the pan's focus
  // at focus and the camera distance behind it; false when one lies behind the camera.
  bool Box(Vec3 focus, float distance, PixelRect& box) const {
    const Camera& camera = *pan->m_Camera;
    const Vec3 f = camera.forward(), r = camera.gameObject()->right(), u = camera.gameObject()->up();
    const PixelRect view = camera.viewRect();
    const float focal = camera.focalPixels();
    const Vec3 eye = focus - f * distance;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const GameObject* buttons = spread->gameObject();
    const int count = std::min(buttons->childCount(), static_cast<int>(spread->anchors.size()));
    for (int i = 0; i < count; ++i) {
      if (!buttons->GetChild(i)->activeSelf()) continue;  // at its top level
      const Vec3 v = spread->anchors[static_cast<size_t>(i)] - eye;
      const float depth = Dot(v, f);
      if (depth <= camera.nearClipPlane) return false;
      const float x = view.x + view.width * 0.5f + focal * Dot(v, r) / depth;
      const float y = view.y + view.height * 0.5f + focal * Dot(v, u) / depth;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (x1 < x0) return false;
    box = {x0, y0, x1 - x0, y1 - y0};
    return true;
  }

  // The room the buttons may take: the safe area less the fixed interface, each element
  // cut away from the side that loses the least room (a top bar from the top, a column
  // from its side); less the reach of a button's box round its point, for the points.
  PixelRect Room(float dp, bool forPoints = true) const {
    const PixelRect safe = SafeArea::Of(Engine::Current());
    float left = safe.x, right = safe.right(), top = safe.top(), bottom = safe.y;
    const auto cut = [&](const PixelRect& r) {
      if (r.right() <= left || r.x >= right || r.top() <= bottom || r.y >= top) return;
      const float fromTop = (right - left) * (top - std::max(bottom, r.y));
      const float fromBottom = (right - left) * (std::min(top, r.top()) - bottom);
      const float fromLeft = (top - bottom) * (std::min(right, r.right()) - left);
      const float fromRight = (top - bottom) * (right - std::max(left, r.x));
      const float least = std::min({fromTop, fromBottom, fromLeft, fromRight});
      if (least == fromTop)
        top = r.y;
      else if (least == fromBottom)
        bottom = r.top();
      else if (least == fromLeft)
        left = r.right();
      else
        right = r.x;
    };
    // Each element, with the larger area a small button takes its press over.
    PixelRect r;
    for (const Ref<GameObject>& o : fixed) {
      if (!o || !o->activeInHierarchy()) continue;
      if (InterfaceScreenRect(*o, r)) cut(r);
      if (const GameObject* hit = o->FindChild("HitArea");
          hit && hit->activeInHierarchy() && InterfaceScreenRect(*hit, r))
        cut(r);
    }
    if (!forPoints) return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
    const float side = spread->sizeDp * dp, margin = spread->gapDp * dp;
    const float x0 = left + side * SpreadButtons::kReachSide + margin;
    const float x1 = right - side * SpreadButtons::kReachSide - margin;
    const float y0 = bottom + side * SpreadButtons::kReachBelow + margin;
    const float y1 = top - side * SpreadButtons::kReachAbove - margin;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }

  void Frame(float near, float dp) {
    if (!spread) return;
    const PixelRect room = Room(dp);
    const auto inside = [&](const PixelRect& b) {
      return b.x >= room.x && b.right() <= room.right() && b.y >= room.y && b.top() <= room.top();
    };
    // Buttons that cannot all stand apart in the room (a short landscape window): a little
    // smaller, down to a finger. Stepping back would not help: it brings them together.
    if (spread->crowded()) spread->sizeDp = std::max(kLeastDp, spread->sizeDp - 0.5f);
    Vec3 focus = pan->m_CameraOffset;
    PixelRect box;
    if ((fitted_ < 0 || authored_) && Box(focus, near, box) && inside(box)) {  // as authored
      fitted_ = near, authored_ = true, framedAt_ = focus;
      return;
    }
    authored_ = false;
    const Camera& camera = *pan->m_Camera;
    const Vec3 f = camera.forward(), r = camera.gameObject()->right();
    Vec3 ahead{f.x, 0, f.z};  // up the screen, along the ground
    if (ahead.SqrLength() < 1e-6f) return;
    ahead = ahead * (1 / ahead.Length());
    const float upPerAhead = Dot(ahead, camera.gameObject()->up());
    const float focal = camera.focalPixels();
    // Steps back until the points fit, each time centring them in the room.
    for (float distance = near;; distance = std::min(pan->maxDistance, distance + kStep)) {
      bool fits = false;
      for (int round = 0; round < 6; ++round) {
        if (!Box(focus, distance, box)) break;
        const float dx = (room.x + room.right() - box.x - box.right()) * 0.5f;
        const float dy = (room.y + room.top() - box.y - box.top()) * 0.5f;
        const float metres = (distance + kBeyond) / focal;  // per pixel, at the restaurant
        focus = focus - Vec3{r.x, 0, r.z} * (dx * metres);
        if (upPerAhead > 1e-3f) focus = focus - ahead * (dy * metres / upPerAhead);
        fits = Box(focus, distance, box) && inside(box);
        if (fits) break;
      }
      if (fits || distance >= pan->maxDistance) {
        fitted_ = distance;
        pan->m_CameraOffset = {focus.x, pan->m_CameraOffset.y, focus.z};
        framedAt_ = pan->m_CameraOffset;
        return;
      }
    }
  }

  static constexpr float kDistance = 10;  // as framed for a phone
  static constexpr float kStep = 0.2f;    // metres back a try
  // How far the restaurant lies beyond the pan's focus point, along the view.
  static constexpr float kBeyond = 7;
  // Pixels per world unit at depth 1, in dp, and the view's size, of a 540 x 960 phone
  // less its banner strip.
  static constexpr float kPhoneFocalDp = 545;
  static constexpr Vec2 kPhoneViewDp{360, 580};
  // Ground depth per metre up the screen, looking down at 52 degrees (1 / sin 52).
  static constexpr float kGroundPerScreen = 1.27f;
  bool framing_ = true;
  float fitted_ = -1;  // the distance framed at, while framing holds
  float authoredDp_ = -1;
  Vec3 framedAt_{};                      // the pan's focus as framed
  bool authored_ = false;                // the view as it opened shows every button
  static constexpr float kLeastDp = 49;  // a finger (48 dp) and a hair

  void Reframe() {
    framing_ = true, fitted_ = -1, authored_ = false;
    if (!spread) return;
    if (authoredDp_ < 0) authoredDp_ = spread->sizeDp;
    spread->sizeDp = authoredDp_;
  }
  Vec2 screen_{};
};

void BuildViewPan(GameObject* mainCamera, GameObject* buildOpen, GameObject* menu) {
  auto* pan = mainCamera->GetComponent<CameraMove>();
  if (!pan) {
    pan = mainCamera->AddComponent<CameraMove>();
    pan->SetEnabled(false);  // until the build view opens
  }
  pan->m_Camera = mainCamera->GetComponent<Camera>();
  pan->minDistance = 2;  // a landscape window comes this close (BuildViewZoom)
  // The focus point starts near (0, 5.6, -2.1); these keep the shop, its garden and the
  // road in view.
  pan->xMin = -6;
  pan->xMax = 6;
  pan->zMin = -6;
  pan->zMax = 4.5f;
  auto* zoom = buildOpen->AddComponent<BuildViewZoom>();
  zoom->pan = pan;
  for (const char* path :
       {"Coin", "Coin/AdBtn", "BuildPanel/Close", "BuildPanel/Top/Ribbon", "BuildPanel/Hint", "BuildPanel/TimeReward"})
    if (GameObject* o = menu->Find(path)) zoom->fixed.emplace_back(o);
  zoom->xMin = pan->xMin, zoom->xMax = pan->xMax, zoom->zMin = pan->zMin, zoom->zMax = pan->zMax;
}

constexpr BurstLook kSparkle{36, 1.2f, 1.6f, 180, 3.0f, 0.1f, Color::Hex(0xFFD45C), Color(1, 1, 1, 0)};
constexpr BurstLook kDust{20, 0.8f, 1.2f, 80, -0.5f, 0.16f, Color(1, 0.97f, 0.9f, 0.9f), Color(1, 1, 1, 0)};

}  // namespace

void RegisterBuildEffect(ResourceStore& store) {
  store.RegisterPrefab(kBuildEffectTemplate, Prefab{kBuildEffectTemplate, [](GameObject& root) {
                                                      // Gold sparkles showering onto the new look,
                                                      // dust rising round its foot.
                                                      AddBurst(&root, kSparkle)->Play();
                                                      GameObject* dust = GameObject::Create("Dust", &root);
                                                      dust->SetLocalPosition({0, -2.6f, 0});
                                                      AddBurst(dust, kDust)->Play();
                                                    }});
}

Restaurant BuildRestaurant(GameObject* menu, GameObject* mainCamera) {
  Engine& engine = Engine::Current();
  if (!engine.resources().HasPrefab(kBuildEffectTemplate)) RegisterBuildEffect(engine.resources());

  GameObject* root = GameObject::Create("Restaurant");
  GameObject* upBuild = Items(root);
  GameObject* guests = Guests(root);
  Grounds();
  Movers();

  GameObject* holder = GameObject::Create("BuildManager");
  auto* manager = holder->AddComponent<BuildManager>();
  GameObject* buildOpen = GameObject::Create("BuildOpen", holder);
  buildOpen->SetActive(false);
  BuildViewPan(mainCamera, buildOpen, menu);  // first, so the camera is placed before the buttons follow it
  GameObject* buttons = UpgradeButtons(buildOpen, menu, upBuild, Ref<BuildManager>(manager));
  buildOpen->GetComponent<BuildViewZoom>()->spread = buttons->GetComponent<SpreadButtons>();
  LiftRoof(buildOpen);

  manager->upBuild = upBuild;
  manager->allBuildHuman = guests;
  manager->buildUi = buttons;
  manager->gra = buttons->GetComponent<Canvas>();
  manager->buildTimeUi = menu->Find("BuildPanel/TimeReward");
  if (!manager->buildTimeUi) Log::Error("restaurant: the interface has no \"BuildPanel/TimeReward\"");

  return {buildOpen, manager};
}

}  // namespace bistrova::content
