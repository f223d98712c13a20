// Interface layout, hits and pointer events, driven by touches through the frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixtures.h"
#include "platform/input.h"
#include "platform/screen_layout.h"
#include "platform/ui/pressables.h"
#include "platform/ui/widgets.h"

namespace bistrova {
namespace {

using testing::MakeCanvas;
using testing::MakeElement;
using testing::Recorder;

// Exercises the interface from layout up to widgets: canvas scaling, which elements a point hits,
// and what taps and drags do to buttons, sliders, toggles and scroll views. A typical test builds
// a canvas with elements at pixel positions and runs one frame so that the layout is in place. It
// then sends touches through the engine and compares logged events or widget values with exact
// lists. Other tests check the safe area and the list of elements a press can reach. Positions
// count from the bottom-left corner, except for the window areas in that list.
struct ScalerCase {
  const char* name;
  int width, height;
  // 0 follows the width, 1 the height, and values between blend the two ratios.
  float match;
  float scale;
};

// The blend works on the logarithms of the two ratios to 1080 x 1920. The square screen matched by
// height gives 1080 / 1920 = 0.5625. The tall one has ratios of 1 and 2, so halfway is the square
// root of 2, not 1.5.
const ScalerCase kScalers[] = {
    {"Reference", 1080, 1920, 0, 1},
    {"HalfSizeByWidth", 540, 960, 0, 0.5f},
    {"SquareByHeight", 1080, 1080, 1, 0.5625f},
    {"WideBlendedHalfway", 2160, 1920, 0.5f, 1.41421356f},  // 2^((1 + 0) / 2)
    {"TallBlendedHalfway", 1080, 3840, 0.5f, 1.41421356f},
};

class CanvasScalerTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerTest, RootFollowsTheScreenAndCornersLandOnIt) {
  const ScalerCase& c = GetParam();
  // Starts at a size that no row uses, so the results must come from the later SetScreenSize.
  Engine engine(EngineConfig{.screenWidth = 400, .screenHeight = 300});
  GameObject* root = GameObject::Create("MenuUI");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = c.match;
  GameObject* corner = GameObject::Create("Corner", root);
  RectLayout& r = corner->rect();
  // With the pivot in the top-right corner too, the element's position is that corner itself, and
  // its size does not enter the expected value.
  r.anchorMin = r.anchorMax = r.pivot = {1, 1};
  r.sizeDelta = {100, 50};
  engine.SetScreenSize(c.width, c.height);
  engine.Step(1 / 60.0f);

  EXPECT_NEAR(root->GetComponent<Canvas>()->scaleFactor, c.scale, 1e-4f);
  testing::ExpectNear(root->position(), {c.width * 0.5f, c.height * 0.5f, 0});
  Vec2 size = root->rectSize();
  // rectSize is in canvas units and the scale turns it into pixels: a 540 pixel width at scale 0.5
  // is 1080 units.
  EXPECT_NEAR(size.x * c.scale, static_cast<float>(c.width), 0.05f);
  EXPECT_NEAR(size.y * c.scale, static_cast<float>(c.height), 0.05f);
  // A top-right anchored element sits in the screen's top-right corner, in pixels.
  testing::ExpectNear(corner->position(), {static_cast<float>(c.width), static_cast<float>(c.height), 0}, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest, ::testing::ValuesIn(kScalers), testing::CaseName());

struct HitCase {
  Vec2 point;
  std::vector<std::string> frontToBack;
};

// Combines the reasons an element can be in front or left out: canvas order, drawing order, parent
// and child, a raycast flag, an inactive object, a mask and a disabled canvas.
TEST(RaycastOrderTest, FrontFirstWithHiddenAndClippedElementsLeftOut) {
  Engine engine;
  Canvas* high = MakeCanvas("High", 5);  // made first, still in front by its order
  MakeElement(high->gameObject(), "popup", {300, 300}, {50, 50});
  Canvas* low = MakeCanvas("Low", 0);
  // Covers 100 to 500 on both axes, so it lies under most of the sample points.
  GameObject* panel = MakeElement(low->gameObject(), "panel", {300, 300}, {400, 400});
  MakeElement(panel, "icon", {300, 300}, {100, 100});
  MakeElement(low->gameObject(), "cover", {450, 300}, {200, 200});
  MakeElement(low->gameObject(), "ghost", {300, 300}, {80, 80})->GetComponent<Image>()->raycastTarget = false;
  MakeElement(low->gameObject(), "hidden", {300, 300}, {80, 80})->SetActive(false);
  MakeElement(low->gameObject(), "label", {300, 300}, {80, 80})->AddComponent<Text>();  // texts take no hits
  // Spans 750 to 850. Its child reaches from 750 to 1050 in x, so x = 1000 is inside the child but
  // clipped away.
  GameObject* mask = MakeElement(low->gameObject(), "mask", {800, 800}, {100, 100});
  mask->AddComponent<RectMask2D>();
  MakeElement(mask, "spill", {900, 800}, {300, 100});
  // Has the highest order of the three canvases, so its item would come first if the disabled
  // canvas still took part.
  Canvas* off = MakeCanvas("Off", 9);
  MakeElement(off->gameObject(), "offItem", {300, 300}, {100, 100});
  off->SetEnabled(false);
  engine.Step(1 / 60.0f);

  // At x = 345 the icon, which ends at 350, is hit, but the label ends at 340 and the cover starts
  // at 350. At 360 the icon is left behind and the cover lies over the panel.
  const HitCase cases[] = {
      {{300, 300}, {"popup", "label", "icon", "panel"}},
      {{360, 300}, {"cover", "panel"}},
      {{345, 300}, {"icon", "panel"}},
      {{800, 800}, {"spill", "mask"}},
      {{1000, 800}, {}},  // spill outside its mask
      {{5, 5}, {}},
  };
  // Shared by all cases, so RaycastAll has to replace earlier results; the cases that expect an
  // empty list would fail on leftovers.
  std::vector<RaycastResult> hits;
  for (const HitCase& c : cases) {
    engine.GetModule<EventSystem>()->RaycastAll(c.point, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name);
    // "label" is listed only where its Image catches the pointer; its Text does not.
    EXPECT_EQ(names, c.frontToBack) << c.point.x << "," << c.point.y;
  }
}

TEST(RaycastOrderTest, WorldSpaceCanvasIsHitThroughItsCamera) {
  Engine engine(EngineConfig{.screenWidth = 540, .screenHeight = 960});
  Camera* cam = testing::MakeCamera({0, 0, -10});
  auto make = [&](const char* name, float z) {
    GameObject* o = GameObject::Create(name);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = CanvasMode::WorldSpace;
    canvas->worldCamera = cam;
    o->SetPosition({0, 0, z});
    // Brings the canvas of 200 x 100 down to 2 x 1 world units.
    o->SetLocalScale({0.01f, 0.01f, 0.01f});
    o->rect().sizeDelta = {200, 100};
    GameObject* label = GameObject::Create(std::string(name) + "Label", o);
    label->rect().sizeDelta = {100, 50};  // half a unit by a quarter, in the world
    label->AddComponent<Image>();
  };
  make("behind", -20);  // behind the camera: never hit
  make("sign", 0);
  engine.Step(1 / 60.0f);
  auto namesAt = [&](Vec3 world) {
    // Points are given in the world and projected through the same camera, so the checks do not
    // depend on its field of view.
    Vec3 s = cam->WorldToScreenPoint(world);
    std::vector<RaycastResult> hits;
    engine.GetModule<EventSystem>()->RaycastAll({s.x, s.y}, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name);
    return names;
  };
  // The label reaches 0.5 sideways and 0.25 up from the centre. The two later points lie outside
  // it but still on the canvas, which has no image of its own and so gives no hit.
  EXPECT_EQ(namesAt({0.3f, 0.1f, 0}), (std::vector<std::string>{"signLabel"}));
  EXPECT_TRUE(namesAt({0.8f, 0, 0}).empty());
  EXPECT_TRUE(namesAt({0, 0.3f, 0}).empty());
}

// Notes, every frame, whether the event system reported the pointer over the interface.
class OverProbe : public Behaviour {
 public:
  // The first list asks without a pointer id, the second asks for finger 0; a touch has to show up
  // in both.
  std::vector<bool> mouse, finger;
  void Update() override {
    mouse.push_back(EventSystem::IsPointerOverGameObject());
    finger.push_back(EventSystem::IsPointerOverGameObject(0));
  }
};

// The crate lies behind the whole screen, so without blocking, the tap on the button would also
// log crate events. The second press, away from the button, shows that the crate does receive
// touches.
TEST(PointerTest, InterfaceHitBlocksTheColliderBehindIt) {
  Engine engine(EngineConfig{.screenWidth = 540, .screenHeight = 960});
  std::vector<std::string> log;
  testing::MakeCamera({0, 0, -10});
  GameObject* crate = GameObject::Create("crate");
  crate->AddComponent<BoxCollider>()->size = {20, 20, 1};  // fills the view
  crate->AddComponent<Recorder>(&log, "crate");
  Canvas* canvas = MakeCanvas();
  MakeElement(canvas->gameObject(), "button", {100, 100}, {100, 100})->AddComponent<Recorder>(&log, "ui", false, true);
  // Samples in Update, so back() is what game code saw in the latest frame.
  auto* probe = GameObject::Create("probe")->AddComponent<OverProbe>();
  engine.Step(1 / 60.0f);

  ScriptedPointer finger(engine);
  finger.Tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"ui.Down", "ui.Up", "ui.Click"}));
  EXPECT_EQ(probe->mouse.back(), true);  // release frame: still over it
  EXPECT_EQ(probe->finger.back(), true);

  log.clear();
  // The button spans 50 to 150 on both axes, so this press meets nothing but the crate.
  finger.Press({400, 700});
  finger.MoveTo({410, 700});
  finger.Release();
  EXPECT_EQ(log, (std::vector<std::string>{"crate.MouseDown", "crate.MouseDrag", "crate.MouseUp"}));
  EXPECT_EQ(probe->mouse.back(), false);
  EXPECT_EQ(engine.callbackErrors(), 0);
}

struct ClickCase {
  const char* name;
  bool interactable;
  // The press itself is at {200, 200} in every case.
  Vec2 releaseAt;
  int clicks;
};

// The button covers 140 to 260 in x and 160 to 240 in y. The wobble to {205, 203} stays inside it,
// while {600, 600} is far outside.
const ClickCase kClicks[] = {
    {"Click", true, {200, 200}, 1},
    {"SmallWobbleStillClicks", true, {205, 203}, 1},
    {"ReleasedOffTheButton", true, {600, 600}, 0},
    {"NotInteractable", false, {200, 200}, 0},
};

class ButtonTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonTest, ClickFiresListenersOnlyWhenInteractable) {
  Engine engine;
  Canvas* canvas = MakeCanvas();
  GameObject* o = MakeElement(canvas->gameObject(), "btn", {200, 200}, {120, 80});
  auto* image = o->GetComponent<Image>();
  image->color = Color{0.2f, 0.4f, 0.8f, 1};
  auto* button = o->AddComponent<Button>();
  int clicks = 0, second = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // A second listener shows that one click reaches both.
  button->onClick.AddListener([&] { ++second; });
  button->SetInteractable(GetParam().interactable);
  engine.Step(1 / 60.0f);

  ScriptedPointer finger(engine);
  finger.Press({200, 200});
  finger.MoveTo(GetParam().releaseAt);
  finger.Release();
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(second, GetParam().clicks);
  EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.8f, 1}));  // the look is a tint, not a new colour
  // After the release the button is back to its resting tint, also when the finger left it. A
  // disabled button keeps its own tint throughout.
  Color expectTint = GetParam().interactable ? button->normalColor : button->disabledColor;
  EXPECT_EQ(image->tint, expectTint);
  EXPECT_EQ(button->currentTint(), expectTint);
  // A disabled button is not the selection; an enabled one is, once pressed.
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), GetParam().interactable ? o : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ButtonTest, ::testing::ValuesIn(kClicks), testing::CaseName());

// The running click must go through the listeners as they were when it began, even though the
// first one replaces them all.
TEST(ButtonTest, ListenersAddedOrClearedDuringAClickWaitForTheNext) {
  Engine engine;
  Canvas* canvas = MakeCanvas();
  auto* button = MakeElement(canvas->gameObject(), "btn", {200, 200}, {120, 80})->AddComponent<Button>();
  int calls = 0;
  // On the first tap this adds 1, the next listener throws and the third adds 1, making 2. On the
  // second tap just the replacement is left and adds 10, making 12.
  button->onClick.AddListener([&] {
    ++calls;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls += 10; });
  });
  button->onClick.AddListener([&] { throw std::runtime_error("listener fault"); });
  button->onClick.AddListener([&] { ++calls; });
  engine.Step(1 / 60.0f);
  Tap(engine, {200, 200});
  EXPECT_EQ(calls, 2);  // the faulty one is logged, the rest still run
  EXPECT_EQ(engine.callbackErrors(), 1);
  Tap(engine, {200, 200});
  EXPECT_EQ(calls, 12);
}

struct SafeCase {
  const char* name;
  int width, height;
  // In pixels from the top edge, passed to the engine unchanged.
  float platformTop;  // what the platform reports
  float top;          // the safe area's distance from the top
};

// The top inset starts beyond a 2:1 screen and grows with the width: 36 at 540 wide, 72 at 1080.
// When the platform also reports an inset the larger one counts, not the sum: 60 against 36 gives
// 60.
TEST(SafeAreaTest, KeepsTheBannerStripAndATopInsetOnTallScreensOut) {
  const SafeCase cases[] = {
      {"Phone16x9", 540, 960, 0, 0},           {"Exactly2x1", 540, 1080, 0, 0},
      {"Tall19x9", 540, 1170, 0, 36},          {"Tall1080x2340", 1080, 2340, 0, 72},
      {"PlatformSaysMore", 540, 1170, 60, 60}, {"PlatformOnAShortScreen", 540, 960, 30, 30},
  };
  for (const SafeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so no inset or strip setting carries over.
    Engine engine(EngineConfig{.screenWidth = c.width, .screenHeight = c.height});
    engine.SetBannerStripReserved(true);
    engine.SetSafeInsetTop(c.platformTop);
    const PixelRect safe = SafeArea::Of(engine);
    const float strip = screen_layout::BannerStripHeight(c.width, c.height);
    // y grows upwards, so the strip at the bottom becomes the lower edge of the safe area.
    EXPECT_FLOAT_EQ(safe.y, strip);
    EXPECT_NEAR(static_cast<float>(c.height) - safe.top(), c.top, 1e-3f);
    EXPECT_FLOAT_EQ(safe.width, static_cast<float>(c.width));
  }
}

struct PressableRow {
  std::string path, text;
  float x, y, width, height;  // window pixels from the top-left corner
  bool enabled, backdrop;
  // Lets whole lists be compared at once. The floats are compared exactly, which suits the
  // whole-pixel layout used below.
  bool operator==(const PressableRow&) const = default;
};

// GoogleTest finds this by name in the row's own namespace and uses it to print rows when the
// lists differ.
void PrintTo(const PressableRow& r, std::ostream* os) {
  *os << r.path << " \"" << r.text << "\" [" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]"
      << (r.enabled ? "" : " disabled") << (r.backdrop ? " backdrop" : "");
}

// One interface holds elements that should be listed and others that should not, and the whole
// list is compared, order included. Parents come before their children, and siblings follow the
// order in which they were made.
TEST(PressablesTest, ListsWhatAPressReachesWithItsAreaTextAndState) {
  Engine engine(EngineConfig{.screenWidth = 400, .screenHeight = 300});
  Canvas* canvas = MakeCanvas("UI");
  GameObject* ui = canvas->gameObject();
  auto button = [&](GameObject* parent, const char* name, Vec2 centre, Vec2 size) {
    GameObject* o = MakeElement(parent, name, centre, size);
    o->AddComponent<Button>();
    return o;
  };
  GameObject* ok = button(ui, "ok", {100, 100}, {60, 40});
  // The button's text is taken from this child, which gets no row of its own.
  MakeElement(ok, "label", {100, 100}, {60, 40})->AddComponent<Text>()->text = "OK";
  button(ui, "off", {200, 100}, {60, 40})->GetComponent<Button>()->SetInteractable(false);
  // Small art, a larger clear area that takes the press.
  GameObject* small = button(ui, "small", {40, 40}, {20, 20});
  // Fully transparent, yet it still takes the press, so the row has the 48 pixel area instead of
  // the 20 pixel art.
  MakeElement(small, "hitArea", {40, 40}, {48, 48})->GetComponent<Image>()->color = Color::Clear();
  button(ui, "covered", {300, 200}, {40, 40});
  MakeElement(ui, "panel", {300, 200}, {100, 100});  // drawn over it, swallows its presses
  GameObject* view = MakeElement(ui, "view", {200, 250}, {100, 40});
  view->AddComponent<RectMask2D>();
  // Larger than its masked parent, so the row is cut down to the parent's 100 x 40.
  button(view, "clipped", {200, 250}, {100, 100});
  // Reaches from 370 to 410 on a screen 400 wide. The row keeps the full width of 40, so the
  // screen edge does not cut it.
  button(ui, "edge", {390, 150}, {40, 40});
  // Starts at x = 480, wholly off the screen, and is left out. The "deco" image below is left out
  // as well, since nothing on it handles a press.
  button(ui, "gone", {500, 150}, {40, 40});
  MakeElement(ui, "deco", {40, 150}, {40, 40});
  GameObject* row = MakeElement(ui, "row", {100, 270}, {120, 40});
  std::vector<std::string> rowLog;
  row->AddComponent<Recorder>(&rowLog, "row", true, false);  // a drag handler takes the press too
  button(row, "inner", {140, 270}, {30, 30});
  button(ui, "outside", {330, 30}, {100, 40})->AddComponent<ActingBackdrop>();
  // The banner advert is the network's, not the interface's.
  button(MakeCanvas("AdBanner")->gameObject(), "Strip", {200, 10}, {400, 20});
  engine.Step(1 / 60.0f);

  std::vector<PressableRow> rows;
  for (const PressableElement& e : PressableElements(engine))
    rows.push_back({e.path, e.text, e.rect.x, e.rect.y, e.rect.width, e.rect.height, e.enabled, e.backdrop});
  // y is turned over to count from the top: "ok" has its upper edge at 120 from the bottom, so it
  // is listed at 300 - 120 = 180. Disabled buttons stay in the list with their state.
  const std::vector<PressableRow> expected{
      {"UI/ok", "OK", 70, 180, 60, 40, true, false},      {"UI/off", "", 170, 180, 60, 40, false, false},
      {"UI/small", "", 16, 236, 48, 48, true, false},     {"UI/view/clipped", "", 150, 30, 100, 40, true, false},
      {"UI/edge", "", 370, 130, 40, 40, true, false},     {"UI/row", "", 40, 10, 120, 40, true, false},
      {"UI/row/inner", "", 125, 15, 30, 30, true, false}, {"UI/outside", "", 280, 250, 100, 40, true, true},
  };
  EXPECT_EQ(rows, expected);

  // The point given for each is one a press reaches it at.
  int clicks = 0;
  small->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Uses the point as given, without conversion. The tap lands on the clear child, and the click
  // still has to reach the button above it.
  for (const PressableElement& e : PressableElements(engine))
    if (e.path == "UI/small") Tap(engine, e.pressPoint);
  EXPECT_EQ(clicks, 1);
}

TEST(DragTest, BeginDragEndWithPositionsAndSelection) {
  Engine engine;
  std::vector<std::string> log;
  Canvas* canvas = MakeCanvas();
  GameObject* item = MakeElement(canvas->gameObject(), "item", {300, 300}, {100, 100});
  auto* rec = item->AddComponent<Recorder>(&log, "item", /*handlesDrag=*/true);
  // Being in front, the child is what the pointer meets, but the events and pointerDrag must name
  // the parent that handles them.
  MakeElement(item, "icon", {300, 300}, {60, 60});  // the hit lands on the child
  engine.Step(1 / 60.0f);

  ScriptedPointer finger(engine);
  finger.Press({300, 300});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), item);
  finger.MoveTo({306, 300});  // under the threshold
  EXPECT_TRUE(log.empty());
  // The first of these moves passes the threshold and gives both BeginDrag and Drag, so three
  // moves make four events before the release.
  for (float x : {350.0f, 400.0f, 450.0f}) finger.MoveTo({x, 300});
  finger.Release();

  EXPECT_EQ(log, (std::vector<std::string>{"item.BeginDrag", "item.Drag", "item.Drag", "item.Drag", "item.EndDrag"}));
  // Stops the test here on a wrong count, since the loop below indexes five entries.
  ASSERT_EQ(rec->events.size(), 5u);
  // Begin and first drag share 350, and the end repeats the last position, 450.
  const float xs[] = {350, 350, 400, 450, 450};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rec->events[i].position, (Vec2{xs[i], 300}));
    EXPECT_EQ(rec->events[i].pressPosition, (Vec2{300, 300}));
    EXPECT_EQ(rec->events[i].pointerDrag.get(), item);
    EXPECT_EQ(rec->events[i].pointerId, 0);
  }
  EXPECT_EQ(rec->events[1].delta, (Vec2{44, 0}));  // from 306 to 350
  EXPECT_EQ(rec->events[2].delta, (Vec2{50, 0}));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), item);

  // A press on empty screen clears the selection.
  Tap(engine, {900, 1500});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

// The track of 400 pixels maps to 2..6, so x = 440 gives 2 + 100 / 400 * 4 = 3. 300 clamps to 2,
// 540 gives 4 and 900 clamps to 6. At 950 the value is still 6, so no fifth report follows.
TEST(SliderTest, DragClampsAndReportsEachChange) {
  Engine engine;
  Canvas* canvas = MakeCanvas();
  GameObject* o = MakeElement(canvas->gameObject(), "slider", {540, 500}, {400, 40});  // x 340..740
  auto* slider = o->AddComponent<Slider>();
  slider->minValue = 2;
  slider->maxValue = 6;
  GameObject* fill = GameObject::Create("fill", o);
  // With no size of its own, the fill gets its width from its anchors, which the slider moves.
  fill->rect().sizeDelta = {0, 0};
  slider->fillRect = fill;
  std::vector<float> reports;
  slider->onValueChanged.AddListener([&](float v) {
    reports.push_back(v);
    // The slider must already hold the new value when its listeners run.
    EXPECT_EQ(v, slider->value());
  });
  // The listener is already attached, so a notifying call could put an extra entry in front of the
  // expected list.
  slider->SetValueWithoutNotify(2);
  engine.Step(1 / 60.0f);

  ScriptedPointer finger(engine);
  finger.Press({440, 500});  // a press on the track jumps there
  for (float x : {300.0f, 540.0f, 900.0f, 950.0f}) finger.MoveTo({x, 500});
  finger.Release();
  EXPECT_EQ(reports, (std::vector<float>{3, 2, 4, 6}));
  EXPECT_EQ(slider->value(), 6);
  EXPECT_EQ(fill->rect().anchorMax.x, 1.0f);  // the fill follows the value
  testing::ExpectNear(Vec3{fill->rectSize().x, 0, 0}, {400, 0, 0});

  reports.clear();
  // -5 clamps to 2 and is reported, and the second 3.5 changes nothing and stays silent.
  for (float v : {100.0f, -5.0f, 3.5f, 3.5f}) slider->SetValue(v);
  EXPECT_EQ(reports, (std::vector<float>{2, 3.5f}));  // 100 clamps to 6: no change
}

TEST(SliderTest, GrabbingTheHandleDoesNotJump) {
  Engine engine;
  Canvas* canvas = MakeCanvas();
  GameObject* o = MakeElement(canvas->gameObject(), "slider", {540, 500}, {400, 40});
  auto* slider = o->AddComponent<Slider>();
  // Stretched over the whole slider, so the handle's anchor moves along the full 400 pixels.
  GameObject* area = GameObject::Create("area", o);
  area->rect().anchorMin = {0, 0};
  area->rect().anchorMax = {1, 1};
  area->rect().sizeDelta = {0, 0};
  GameObject* handle = MakeElement(area, "handle", {0, 0}, {40, 40});
  handle->SetLocalPosition({});  // centred on its anchor, which follows the value
  slider->handleRect = handle;
  slider->SetValue(0.5f);
  engine.Step(1 / 60.0f);
  EXPECT_NEAR(handle->position().x, 540, 1e-3f);

  ScriptedPointer finger(engine);
  // Treated as a press on the track, this would give (550 - 340) / 400 = 0.525. The handle spans
  // 520 to 560, so the press grabs it and the value stays.
  finger.Press({550, 500});  // 10 px right of the handle's centre
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // The 10 pixel offset is kept during the drag, so moving by 100 of 400 pixels adds 0.25 to 0.5.
  finger.MoveTo({650, 500});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  finger.Release();
}

TEST(ToggleTest, ClickFlipsAndAGroupKeepsOneOn) {
  Engine engine;
  Canvas* canvas = MakeCanvas();
  auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
  std::vector<std::string> log;
  auto make = [&](const char* name, Vec2 at) {
    GameObject* o = MakeElement(canvas->gameObject(), name, at, {80, 80});
    auto* t = o->AddComponent<Toggle>();
    t->group = group;
    // name is captured by value because it is a parameter of make, which has returned by the time
    // a listener runs.
    t->onValueChanged.AddListener([&log, name](bool on) {
      // The selection is the toggle just pressed, by the time listeners run.
      GameObject* sel = EventSystem::currentSelectedGameObject();
      log.push_back(std::string(name) + (on ? ".on" : ".off") + "@" + (sel ? sel->name : "-"));
    });
    return t;
  };
  Toggle* a = make("a", {100, 100});
  Toggle* b = make("b", {300, 100});
  // Starts the group with one toggle on and leaves the log empty, so the first tap's events stand
  // alone.
  a->SetIsOnWithoutNotify(true);
  engine.Step(1 / 60.0f);

  Tap(engine, {300, 100});
  // The old toggle reports off before the new one reports on, and both already see the pressed
  // toggle as the selection.
  EXPECT_EQ(log, (std::vector<std::string>{"a.off@b", "b.on@b"}));
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  log.clear();
  Tap(engine, {300, 100});  // the one that is on stays on
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(b->isOn());
  // With this set, the same tap that was ignored before may leave the group with nothing on.
  group->allowSwitchOff = true;
  Tap(engine, {300, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"b.off@b"}));
}

// The view is 400 high and the content 1200, so the content can travel 800. The drags go part of
// the way, past the bottom limit and back past the top one.
TEST(ScrollRectTest, DragScrollsContentClampedAndButtonsInsideDoNotClick) {
  Engine engine;
  Canvas* canvas = MakeCanvas();
  GameObject* view = MakeElement(canvas->gameObject(), "view", {540, 960}, {400, 400});  // y 760..1160
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  GameObject* content = GameObject::Create("content", view);
  RectLayout& r = content->rect();
  // Hung from the middle of the view's top edge, with the pivot at its own top, so position().y is
  // the content's top edge.
  r.anchorMin = r.anchorMax = {0.5f, 1};
  r.pivot = {0.5f, 1};
  r.sizeDelta = {400, 1200};
  scroll->content = content;
  auto* button = MakeElement(content, "btn", {540, 1100}, {100, 60})->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  engine.Step(1 / 60.0f);
  const float top = content->position().y;  // at the view's top edge
  EXPECT_NEAR(top, 1160, 1e-3f);
  // The normalized position is 1 at the top and falls to 0 at the bottom.
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);

  Drag(engine, {540, 1100}, {540, 1400}, 0.1f, 3);  // starts on the button
  // The scroll view takes over a press that began on the button, so the release must not count as
  // a click.
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content->position().y, top + 300, 1e-3f);
  // Asks for 1000 more pixels with 500 left, so the content stops at 800.
  Drag(engine, {540, 900}, {540, 1900}, 0.1f, 3);
  EXPECT_NEAR(content->position().y, top + 800, 1e-3f);  // bottom edge meets the view's
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
  Drag(engine, {540, 1100}, {540, 100}, 0.1f, 3);
  EXPECT_NEAR(content->position().y, top, 1e-3f);
  EXPECT_NEAR(content->position().x, 540, 1e-3f);  // vertical only
  // The content is back at its starting place, so the button is at this point again. A tap without
  // movement must still click it.
  Tap(engine, {540, 1100});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bistrova
