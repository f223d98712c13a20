#include "content/scenes/audio_players.h"

#include <string>
#include <string_view>

#include "content/scenes/kit.h"
#include "content/scenes/settings_layout.h"
#include "content/sounds/sound_synth.h"
#include "hud/canvas_on_click.h"
#include "hud/setting.h"
#include "hud/sound_manager.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr Color kOnFace = Color::Hex(0xE4F4FF);
constexpr Color kOffFace = Color::Hex(0xE3DFD9);
constexpr Color kOutline = Color::Hex(0x7A3E1B);

// The prefix has to match the one RegisterSoundClips uses.
AudioClipPtr Clip(std::string_view name) { return Resources::LoadClip("Sounds/" + std::string(name)); }

// The HUD controller of the scene; one missing is logged, the press does nothing.
template <class F>
void OnHud(F fn) {
  // Looked up on each press and not stored, so the panel can be built before the controller
  // exists.
  if (CanvasOnClick* hud = CanvasOnClick::instence.get())
    fn(*hud);
  else
    Log::Error("settings: no HUD controller");
}

Button* PlainButton(GameObject* parent, std::string name, Vec2 at, Vec2 size, const char* sprite) {
  GameObject* b = Rect(parent, std::move(name), at, size);
  AddImage(b, sprite, kWhite, ImageType::Sliced);
  FingerSized(b);
  return b->AddComponent<Button>();
}

// A labelled round toggle: its icon shows the setting on; its first child, the off mark,
// covers it with the crossed-out icon while the setting is off.
Toggle* SettingToggle(GameObject* window, std::string name, float y, const char* key, const char* on, const char* off) {
  GameObject* row = Rect(window, name + "Row", {0, y}, {640, 140});
  // The label takes the row up to the toggle's face: a long one (Arabic "Sound") then still
  // grows with the text size instead of shrinking back into a narrow box.
  AddLabel(Rect(row, "Label", {-105, 0}, {410, 80}), key, 52, kInk, true)->alignment = TextAnchor::MiddleLeft;
  AddImage(Rect(row, "Face", {200, 0}, {136, 136}), "UI/circle", kOnFace)->raycastTarget = false;
  GameObject* toggleObject = Rect(row, std::move(name), {200, 0}, {96, 96});
  AddImage(toggleObject, on);
  auto* toggle = toggleObject->AddComponent<Toggle>();
  Named(toggleObject, key);        // its label stands beside it, in the row
  FingerSized(toggleObject, row);  // the whole row toggles
  GameObject* mark = Rect(toggleObject, "Off", {0, 0}, {136, 136});
  AddImage(mark, "UI/circle", kOffFace)->raycastTarget = false;
  AddImage(Rect(mark, "Icon", {0, 0}, {96, 96}), off)->raycastTarget = false;
  mark->SetActive(false);
  Mirrored(row);
  return toggle;
}

}  // namespace

void RegisterSoundClips(ResourceStore& store) {
  // The name is captured by value because the function can run long after the loop's reference is
  // gone.
  for (const std::string& name : SoundClipNames())
    store.RegisterClip("Sounds/" + name, [name] { return SynthesizeClip(name); });
}

void BuildAudioPlayers() {
  GameObject* effects = GameObject::Create("SoundManager");
  effects->AddComponent<AudioSource>();
  auto* sound = effects->AddComponent<SoundManager>();
  sound->coinAdClip = Clip("coinAdClip");
  sound->coinGetClip = Clip("coinGetClip");
  sound->randomClip = Clip("randomClip");
  sound->shopGetClip = Clip("shopGetClip");
  sound->winClip = Clip("winClip");
  sound->pointClip = Clip("pointClip");
  sound->buildAdClip = Clip("buildAdClip");
  sound->buildClip = Clip("buildClip");
  sound->correctClip = Clip("correctClip");
  sound->btnCut = Clip("btnCut");
  sound->foldFood = Clip("foldFood");
  sound->cutFood = Clip("cutFood");
  sound->warnClip = Clip("warnClip");
  sound->destroyClip = Clip("destroyClip");
  sound->deniedClip = Clip("deniedClip");

  GameObject* music = GameObject::Create("BGMManager");
  auto* player = music->AddComponent<AudioSource>();
  // What the music plays with when it is switched back on in the settings.
  player->SetLoop(true);
  player->SetVolume(0.8f);
  music->AddComponent<BGMManager>()->audioClips = {Clip("bgm")};
}

void BuildSettingsPanel(GameObject* menu) {
  GameObject* panel = menu->FindChild("SetPanel");
  if (!panel) {
    panel = ModalPanel(menu, "SetPanel");
  }
  auto* setting = panel->AddComponent<Setting>();
  auto* layout = panel->AddComponent<SettingsLayout>();
  CloseOnTapOutside(panel, [] { OnHud([](CanvasOnClick& hud) { hud.OpenCloseSetting(false); }); });

  // Sized and filled by the layout: the rows stand a finger's area (48 dp) apart in every
  // window shape, in one column or two.
  GameObject* window = Rect(panel, "GlobalSet", {0, 0}, {800, 1140});
  AddImage(window, "UI/panel", kWhite, ImageType::Sliced);
  GameObject* ribbon = Rect(window, "Ribbon", {0, 550}, {700, 150});
  AddImage(ribbon, "UI/ribbon", kCoral, ImageType::Sliced)->raycastTarget = false;
  AddLabel(Fill(ribbon, "Text", 24), "settings", 58, kWhite, true)->outlineColor = kOutline;
  layout->window = window;
  layout->ribbon = ribbon;
  Ref<Setting> handler = setting;

  Toggle* music = SettingToggle(window, "Music", 0, "music", "UI/music_on", "UI/music_off");
  Toggle* sound = SettingToggle(window, "Sound", 0, "sound", "UI/sound_on", "UI/sound_off");
  setting->musicButton = music->gameObject();
  setting->soundButton = sound->gameObject();
  music->onValueChanged.AddListener([handler](bool) { handler->ChangeMusicPicture(); });
  sound->onValueChanged.AddListener([handler](bool) { handler->ChangeSoundPicture(); });
  layout->Add(music->gameObject()->parent(), 140);
  layout->Add(sound->gameObject()->parent(), 140);

  // The text size: a press steps to the next size; the button shows the one chosen.
  GameObject* sizeRow = Rect(window, "TextSizeRow", {0, 0}, {640, 140});
  AddLabel(Rect(sizeRow, "Label", {-142, 0}, {336, 80}), "text_size", 52, kInk, true)->alignment =
      TextAnchor::MiddleLeft;
  Button* size = PlainButton(sizeRow, "TextSize", {170, 0}, {260, 110}, "UI/panel_dark");
  FingerSized(size->gameObject(), sizeRow);  // the whole row steps
  setting->textSizeText = AddLabel(Fill(size->gameObject(), "Text", 10), "size_100", 52, kWhite, true);
  size->onClick.AddListener([handler] { handler->ChangeTextSize(); });
  Mirrored(sizeRow);
  layout->Add(sizeRow, 140);

  Toggle* motion = SettingToggle(window, "Motion", 0, "reduce_motion", "UI/check", "UI/cross");
  setting->motionButton = motion->gameObject();
  motion->onValueChanged.AddListener([handler](bool) { handler->ChangeMotion(); });
  layout->Add(motion->gameObject()->parent(), 140);

  GameObject* caption = Rect(window, "LanguageLabel", {0, 0}, {640, 70});
  AddLabel(caption, "language", 48, kInk, true);
  GameObject* language = Rect(window, "bg", {0, 0}, {520, 120});
  AddImage(language, "UI/panel_dark", kWhite, ImageType::Sliced);
  AddText(Fill(language, "Text", 10), "English", 52, kWhite, true);
  // The arrows keep their places and meanings in every language: mirrored, the arrow under
  // the finger would change its meaning as the language changed, and pressing it again
  // would step back to the language just left.
  Button* previous = PlainButton(window, "Left", {-330, 0}, {110, 110}, "UI/arrow_left");
  Button* next = PlainButton(window, "Right", {330, 0}, {110, 110}, "UI/arrow_right");
  Named(previous->gameObject(), "previous_language");
  Named(next->gameObject(), "next_language");
  previous->onClick.AddListener([] { OnHud([](CanvasOnClick& hud) { hud.SetLanguage(0); }); });
  next->onClick.AddListener([] { OnHud([](CanvasOnClick& hud) { hud.SetLanguage(1); }); });
  layout->Add({{{caption, 0.0f}}, 70, false, true});
  layout->Add({{{language, 0.0f}, {previous->gameObject(), -330.0f}, {next->gameObject(), 330.0f}}, 120});

  // Progress (export, import, replays) opens a panel of its own, beside Close.
  Button* progress = PlainButton(window, "Progress", {-195, 0}, {360, 130}, "UI/button_blue");
  AddLabel(Fill(progress->gameObject(), "Text", 12), "progress", 52, kWhite, true)->outlineColor = kOutline;
  Button* close = PlainButton(window, "Close", {195, 0}, {360, 130}, "UI/button_orange");
  AddLabel(Fill(close->gameObject(), "Text", 12), "close", 52, kWhite, true)->outlineColor = kOutline;
  close->onClick.AddListener([] { OnHud([](CanvasOnClick& hud) { hud.OpenCloseSetting(false); }); });
  GoesBack(close->gameObject());
  layout->Add({{{progress->gameObject(), -195.0f}, {close->gameObject(), 195.0f}}, 130});

  if (GameObject* open = menu->Find("MenuPanel/SetBtn")) {
    if (auto* button = open->GetComponent<Button>())
      button->onClick.AddListener([] { OnHud([](CanvasOnClick& hud) { hud.OpenCloseSetting(true); }); });
  } else {
    Log::Error("settings: the main screen has no \"MenuPanel/SetBtn\" to open the panel");
  }
}

}  // namespace bistrova::content
