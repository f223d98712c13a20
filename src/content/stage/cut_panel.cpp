#include "content/stage/cut_panel.h"

#include <string>

#include "content/scenes/kit.h"
#include "order/part_three_slider.h"
#include "platform/particles.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

// The knob stops this far inside either end of the bar, so the blade ahead of it stays
// on the panel.
constexpr float kTravelInset = 70;

// Stretches over the parent less an inset at the left and right ends only.
GameObject* Span(GameObject* parent, std::string name, float inset, float verticalInset = 0) {
  GameObject* o = Fill(parent, std::move(name));
  o->rect().sizeDelta = {-2 * inset, -2 * verticalInset};
  return o;
}

// On the screen-space panel, in pixels.
constexpr BurstLook kCutBurst{40, 0.8f, 700, 180, 1400, 22, kSunny, Color(1.0f, 0.48f, 0.36f, 0)};

}  // namespace

GameObject* BuildCutPanel(GameObject* menu) {
  GameObject* panel = Pinned(menu, "CutPanel", {0.5f, 0}, {0, 300}, {980, 330});
  AddImage(panel, "UI/panel", kWhite, ImageType::Sliced);
  AddLabel(Rect(panel, "Hint", {0, 95}, {900, 70}), "hint_cut", 44, kInk, true);

  GameObject* track = Rect(panel, "Slider", {0, -40}, {820, 80});
  auto* slider = track->AddComponent<Slider>();
  FingerSized(track);
  Named(track, "step_cut");
  slider->direction = Slider::Direction::LeftToRight;
  slider->minValue = 0;
  slider->maxValue = 1;
  AddImage(Fill(track, "Background"), "UI/bar_bg", Color::Hex(0xC9B8A6), ImageType::Sliced);
  GameObject* fill = Fill(Span(track, "Fill Area", kTravelInset, 8), "Fill");
  AddImage(fill, "UI/bar_fill", kWhite, ImageType::Sliced)->raycastTarget = false;

  // A knife riding on a knob: its handle over the knob, the blade pointing the way to go.
  GameObject* area = Span(track, "Handle Slide Area", kTravelInset);
  GameObject* handle = Rect(area, "Handle", {0, 0}, {130, 130});
  AddImage(handle, "UI/slider_handle");
  AddImage(Rect(handle, "Knife", {50, 52}, {200, 100}), "UI/knife")->raycastTarget = false;
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->SetValueWithoutNotify(0);

  auto* cut = panel->AddComponent<PartThreeSlider>();
  cut->slider = slider;
  cut->blowParticle = AddBurst(Pinned(area, "Blow", {1, 0.5f}, {0, 0}, {10, 10}), kCutBurst);
  Ref<PartThreeSlider> handler = cut;
  slider->onValueChanged.AddListener([handler](float value) {
    if (handler) handler->OnSpeedChanged(value);
  });

  panel->SetActive(false);
  return panel;
}

}  // namespace bistrova::content
