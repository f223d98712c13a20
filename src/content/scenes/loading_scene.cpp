// Scene 0: the backdrop, the game's logo and the progress bar while "Game" loads.
#include "content/ads/ad_root.h"
#include "content/scenes/kit.h"
#include "content/scenes/scenes.h"
#include "core/loading.h"
#include "platform/camera.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

// Both the full-canvas image and the camera's clear colour use it, so a pixel that the canvas
// leaves uncovered still shows the same yellow.
constexpr Color kBackdrop = Color::Hex(0xFFCF5C);
constexpr Color kOutline = Color::Hex(0x9A4B1E);

// The plain fill is created first and the glow, dots, counter and food after it, so that later
// siblings paint over it. These images give up raycasts because they are only decoration.
void Backdrop(GameObject* canvas) {
  AddImage(Fill(canvas, "Backdrop"), "", kBackdrop)->raycastTarget = false;
  // Soft sun behind the logo and a scatter of light dots.
  AddImage(Rect(canvas, "Glow", {0, 330}, {1300, 1300}), "UI/glow", Color(1, 1, 1, 0.75f))->raycastTarget = false;
  // The third number is a diameter, not a depth: {-420, 820, 90} becomes a 90 by 90 circle at
  // (-420, 820).
  const Vec3 dots[] = {{-420, 820, 90}, {380, 700, 60}, {-300, -260, 70}, {450, -120, 110},
                       {-460, 200, 50}, {300, 880, 40}, {120, -820, 80},  {-160, 620, 36}};
  for (const Vec3& d : dots)
    AddImage(Rect(canvas, "Dot", {d.x, d.y}, {d.z, d.z}), "UI/circle", Color(1, 1, 1, 0.22f))->raycastTarget = false;
  // A strip of counter along the bottom edge.
  // Wide enough to run from edge to edge of any window.
  GameObject* counter = Pinned(canvas, "Counter", {0.5f, 0}, {0, 150}, {8000, 300});
  AddImage(counter, "", kWood)->raycastTarget = false;
  // The lip is 36 high and its centre lies 18 below the counter's top edge, so both top edges
  // coincide.
  AddImage(Pinned(counter, "Top", {0.5f, 1}, {0, -18}, {8000, 36}), "", Color::Hex(0xE7B07C))->raycastTarget = false;
  // A few ingredients tumbling around the logo.
  struct Food {
    const char* sprite;
    Vec2 at;
    float size;
    // Degrees about z, which tilts the icon while keeping it flat on the canvas.
    float turn;
  };
  const Food foods[] = {{"Foodicon/tomato", {-360, 640}, 170, -18}, {"Foodicon/cheese", {370, 560}, 180, 14},
                        {"Foodicon/avocado", {-390, 80}, 160, 22},  {"Foodicon/egg", {380, 40}, 160, -12},
                        {"Foodicon/bacon", {-250, -780}, 150, 8},   {"Foodicon/cabbage", {300, -760}, 150, -20}};
  for (const Food& f : foods) {
    GameObject* icon = Rect(canvas, "Food", f.at, {f.size, f.size});
    icon->SetLocalEulerAngles({0, 0, f.turn});
    AddImage(icon, f.sprite)->raycastTarget = false;
  }
}

// Emblem, sandwich and both texts hang from one node, so the wide-window placement moves them as a
// group.
void Logo(GameObject* canvas) {
  GameObject* logo = Rect(canvas, "Logo", {0, 360}, {900, 900});
  PlaceWhenWide(logo, {0.5f, 0.5f}, {0, 170});
  AddImage(Rect(logo, "Emblem", {0, 110}, {560, 560}), "UI/logo_bg")->raycastTarget = false;
  AddImage(Rect(logo, "Sandwich", {0, 120}, {400, 320}), "UI/sandwich")->raycastTarget = false;
  Text* title = AddText(Rect(logo, "Title", {0, -250}, {980, 200}), "Bistrova", 170, kWhite, true);
  title->outlineColor = kOutline;
  Text* tagline = AddLabel(Rect(logo, "Tagline", {0, -380}, {800, 80}), "tagline", 56, kInk, true);
  tagline->outlineColor = Color(1, 1, 1, 0.6f);
}

}  // namespace

void BuildLoadingScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetLocalPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>()->backgroundColor = kBackdrop;

  GameObject* canvas = ScreenCanvas("LoadingUI", 0);
  Backdrop(canvas);
  Logo(canvas);

  GameObject* bar = Rect(canvas, "LoadingSlider", {0, -470}, {780, 72});
  auto* slider = bar->AddComponent<Slider>();
  // With a range of 0 to 1 the slider's value is the loaded fraction.
  slider->minValue = 0;
  slider->maxValue = 1;
  AddImage(Fill(bar, "Background"), "UI/bar_bg", Color::Hex(0x8E5A3B), ImageType::Sliced)->raycastTarget = false;
  // The inset of 9 leaves 762 by 54 of the 780 by 72 bar, so the green fill never covers the
  // background's rim.
  GameObject* area = Fill(bar, "Fill Area", 9);
  GameObject* fill = Fill(area, "Fill");
  AddImage(fill, "UI/bar_fill", Color::Hex(0x7ED957), ImageType::Sliced)->raycastTarget = false;
  slider->fillRect = fill;
  slider->SetValueWithoutNotify(0);
  // Created after the fill so that the number stays readable on top of it; "0%" matches the
  // slider's starting value.
  Text* percent = AddText(Fill(bar, "Percent"), "0%", 44, kWhite, true);
  percent->outlineColor = kOutline;

  AddLabel(Rect(canvas, "LoadingText", {0, -580}, {800, 80}), "loading", 50, kInk, true);

  GameObject* controller = GameObject::Create("Loading");
  auto* loading = controller->AddComponent<Loading>();
  // Both references are set after AddComponent has returned, so nothing that runs inside that call
  // may rely on them.
  loading->loadingSlider = slider;
  loading->loadingPercentageText = percent;

  BuildAdRoot();
}

}  // namespace bistrova::content
