#pragma once
// Small building blocks for authoring scenes in code: plain 3D nodes, lit primitives,
// interface rectangles, images and texts.
#include <string>
#include <string_view>
#include <initializer_list>
#include <vector>

#include <functional>

#include "platform/behaviour.h"
#include "platform/ui/widgets.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace bistrova::content::kit {

// The game's palette.
namespace palette {
inline constexpr Color kCream = Color::Hex(0xFFF4E0);
inline constexpr Color kWall = Color::Hex(0xFFE2BF);
inline constexpr Color kMint = Color::Hex(0x9ED9C6);
inline constexpr Color kTeal = Color::Hex(0x3FA99B);
inline constexpr Color kCoral = Color::Hex(0xFF7A5C);
inline constexpr Color kSunny = Color::Hex(0xFFC94A);
inline constexpr Color kWood = Color::Hex(0xC98B5A);
inline constexpr Color kDarkWood = Color::Hex(0x8E5A3B);
inline constexpr Color kMarble = Color::Hex(0xF7F1EA);
inline constexpr Color kSky = Color::Hex(0xA8DCF5);
inline constexpr Color kLeaf = Color::Hex(0x6DBE5A);
inline constexpr Color kInk = Color::Hex(0x5A3A2A);
inline constexpr Color kWhite = Color::White();
}  // namespace palette

// --- 3D

GameObject* Node(GameObject* parent, std::string name, Vec3 localPosition = {}, Vec3 localEuler = {});
// A node drawing one primitive of the given size and colour.
GameObject* Solid(GameObject* parent, std::string name, MeshShape shape, Vec3 localPosition, Vec3 size, Color color,
                  Vec3 localEuler = {});
MeshRenderer* AddMesh(GameObject* object, MeshShape shape, Vec3 size, Color color);

// The look of a particle burst, one row of a table: how many particles, for how long
// (seconds), how fast, in what cone (half-angle in degrees), pulled down how hard, how
// big (world units; pixels on a screen-space canvas), the colours they start and fade to.
struct BurstLook {
  int count;
  float lifetime;
  float speed;
  float spread;
  float gravity;
  float size;
  Color start;
  Color end;
};
ParticleSystem* AddBurst(GameObject* object, const BurstLook& look);

// --- interface (canvas units; positions relative to the parent's centre)

GameObject* Rect(GameObject* parent, std::string name, Vec2 position, Vec2 size);
// Fills the parent's rectangle, less an inset on every side.
GameObject* Fill(GameObject* parent, std::string name, float inset = 0);
// Pinned to a side or corner of the parent: anchor (0..1, 0..1), offset from it.
GameObject* Pinned(GameObject* parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size);

// Loads the picture by path (a missing one is logged and the image draws its colour).
Image* AddImage(GameObject* object, std::string_view sprite, Color color = Color::White(),
                ImageType type = ImageType::Simple);
// A text that follows the interface language.
Text* AddLabel(GameObject* object, std::string_view key, float fontSize, Color color, bool bold = false);
// A text the game writes itself (figures).
Text* AddText(GameObject* object, std::string_view text, float fontSize, Color color, bool bold = false);

// Gives a text's box the height the player's text size asks for (a box pinned to a point
// of its parent; one stretched with its parent keeps the parent's height). A line that
// fitted at the authored size then grows instead of shrinking back into its box; its width
// stays, so neighbours in its row stay clear, and a long line still shrinks to fit. Added
// to every label and text of the kit.
class TextRoom : public Behaviour {
 public:
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  float authored_ = -1;  // the box's height as built (or as last set by someone else)
  float given_ = -1;     // the height this last gave it
};

// Room for texts that grow with the player's text size, where a box's own growth is not
// enough (a row of names under a row of markers): the box moves up by rise and its height
// gains grow, both in units at the largest text size and in proportion below it.
class RoomForText : public Behaviour {
 public:
  float rise = 0;
  float grow = 0;
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  bool taken_ = false;
  float authoredY_ = 0, authoredHeight_ = 0;  // as built (or as someone else last set them)
  float givenY_ = 0, givenHeight_ = 0;
};
// Adds RoomForText to a box.
void MakeRoomForText(GameObject* box, float rise, float grow = 0);

// A panel over the whole interface, hidden at first, with a dimmed "Backdrop" as its first
// child. The backdrop covers the whole screen, also beyond a narrow interface column and
// over the banner strip, and takes the presses meant for what lies behind.
inline constexpr Color kBackdropDim{0.08f, 0.05f, 0.03f, 0.6f};
GameObject* ModalPanel(GameObject* parent, std::string name, Color dim = kBackdropDim);

// Gives a pressable element that shows no words (an icon) the name it goes by: key, read in
// the current language.
void Named(GameObject* element, std::string key);

// Runs a function on a tap (a press let go on it).
class TapAction : public Behaviour {
 public:
  std::function<void()> onTap;
  bool HandlesPointer() const override { return true; }
  void OnPointerClick(PointerEventData&) override {
    if (onTap) onTap();
  }
};
// A tap on the dimmed area round a modal panel's window closes it: a clear "Outside" layer
// over the interface, behind the window. Only for panels whose closing loses nothing; a
// question that must be answered keeps its backdrop that only swallows presses.
GameObject* CloseOnTapOutside(GameObject* panel, std::function<void()> close);

// A screen-space canvas root laid into the safe area above the banner strip, at the
// largest scale at which the whole 1080 x 1920 portrait reference fits. On a wide screen
// the canvas keeps to a centred column of at most kWidestInterface (width / height).
// On a landscape screen the interface spreads over the whole width and asks for only
// kWideHeight units of height, so that it stays large on a short window.
inline constexpr float kWidestInterface = 0.75f;
inline constexpr float kWideHeight = 1350;
GameObject* ScreenCanvas(std::string name, int sortingOrder, bool wideLayout = true);

// Keeps a stretched rectangle over the whole screen, wherever its parent lies on it.
class CoverScreen : public Behaviour {
 public:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();

 private:
  // What the last fit was worked out from: done again only once one of them changes.
  uint64_t fittedTo_ = 0;
  int fittedWidth_ = 0, fittedHeight_ = 0;
};

// A row that reads the other way under a right-to-left language: its children's places
// and anchors mirrored across its middle, their texts' left and right alignments swapped,
// and the pictures in flip (arrows along the row) turned round. Follows language changes.
class MirrorRow : public Behaviour {
 public:
  std::vector<Ref<GameObject>> flip;
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  bool mirrored_ = false;
};

// Moves an element elsewhere while its canvas is laid out wide (landscape): to anchor and
// offset there, back to where the scene put it otherwise.
class WidePlacement : public Behaviour {
 public:
  Vec2 anchor, offset;
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
  bool wide_ = false;
  Vec2 tallAnchor_, tallOffset_;
};
void PlaceWhenWide(GameObject* element, Vec2 anchor, Vec2 offset);

// Shows note while button cannot be pressed (and when() holds, if given): a price the
// player cannot pay says so rather than staying silently grey.
class NoteWhenDisabled : public Behaviour {
 public:
  Ref<Selectable> button;
  Ref<GameObject> note;
  std::function<bool()> when;
  void LateUpdate() override;
};
// A "not enough coins" note over button (at offset from its centre), shown while it
// cannot be pressed.
GameObject* NotEnoughCoinsNote(GameObject* button, Vec2 offset, std::function<bool()> when = {});

// Makes the area that takes an element's press at least a finger wide (48 dp a side) on a
// screen-space canvas, and as large as cover if given (a whole row for a small toggle):
// a clear "HitArea" image, the element's last child, centred on the element and kept
// inside its canvas. The element's own art keeps its size.
class FingerTarget : public Behaviour {
 public:
  static constexpr float kFingerDp = 48;
  Ref<GameObject> cover;
  // The largest the area may grow to, in the element's units (a grid's pitch); 0: no limit.
  Vec2 most{0, 0};
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();

 private:
  Ref<GameObject> area_;
  // What the last fit was worked out from: done again only once one of them changes.
  struct Fitted {
    uint64_t element = 0, cover = 0;
    const GameObject* coverObject = nullptr;
    int width = 0, height = 0;
    Vec2 most;
    bool operator==(const Fitted&) const = default;
  };
  Fitted fitted_;
};
FingerTarget* FingerSized(GameObject* element, GameObject* cover = nullptr);

// Marks a panel's way out (its close button, "Keep cooking") as what Escape and a
// gamepad's B press.
void GoesBack(GameObject* element);

// A press that cannot act still answers: what was pressed shakes (under reduced motion it
// flushes red for a moment instead), the short "denied" sound plays and the reason shows,
// and stays. Denied while button cannot be pressed (and when()
// holds, if given); with no button every press is denied (a locked item).
class DeniedAnswer : public Behaviour {
 public:
  static constexpr float kShakeSeconds = 0.35f;
  Ref<Selectable> button;
  std::function<bool()> when;
  Ref<GameObject> reason;          // shown from a denied press on; may be none
  std::function<void()> onDenied;  // anything more a denied press does (places the reason)
  bool HandlesPointer() const override { return true; }
  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  bool shaking() const { return shake_ >= 0; }

 private:
  float shake_ = -1;
  Vec3 rest_;
  Ref<Graphic> flushed_;  // under reduced motion: the graphic tinted, and its own colour
  Color restColor_;
};
DeniedAnswer* AnswerDenied(GameObject* element, Selectable* button, GameObject* reason = nullptr,
                           std::function<bool()> when = {});

// Keeps a floating text (a note over a button) inside the window: moved back from an edge
// by as much as it would stick out. Works on screen- and world-space canvases.
class KeepInWindow : public Behaviour {
 public:
  void LateUpdate() override;

 private:
  bool placed_ = false;
  Vec3 authored_;
};

// Mirrors object's row under right-to-left languages, turning the given pictures round.
MirrorRow* Mirrored(GameObject* row, std::initializer_list<GameObject*> flip = {});

}  // namespace bistrova::content::kit
