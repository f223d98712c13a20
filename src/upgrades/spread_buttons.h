#pragma once
// Keeps the build view's upgrade buttons a finger's size on the screen, whatever the
// window or the camera's distance, and pushes apart those that would overlap there.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/screen_layout.h"

namespace bistrova {

class Camera;

// The screen rectangle (pixels, bottom-left origin) of a screen-space interface element,
// whatever its pivot and scale; false when it has none.
bool InterfaceScreenRect(const GameObject& element, PixelRect& out);

// On a world-space canvas; its children are the buttons, each standing for a world point.
class SpreadButtons : public Behaviour {
 public:
  float sizeDp = 54;        // the least side on the screen: a finger (48 dp) and a little
  float gapDp = 6;          // the least space between two buttons
  float buttonUnits = 130;  // a button's size on the canvas
  // The world point each child stands for, in child order.
  std::vector<Vec3> anchors;
  // The item each child builds, in child order (may be shorter): a button stands beside
  // what it has built, never in front of it.
  std::vector<Ref<GameObject>> items;
  // Fixed interface elements over the view (screen-space): no button or bubble lies under
  // them; and a button whose item is in view is kept wholly in view.
  std::vector<Ref<GameObject>> keepClear;
  // A button just used to build is out of sight this long, so the new look shows, then
  // grows back over kRevealSeconds.
  static constexpr float kHideSeconds = 1.6f;
  static constexpr float kRevealSeconds = 0.3f;
  // How far a button's box, with its price tag under it, reaches from the point it stands
  // for, in its least sides: to either side, above and below.
  static constexpr float kReachSide = 0.62f, kReachAbove = 0.5f, kReachBelow = 0.84f;

  void LateUpdate() override;
  void Reveal(int child);
  // Keeps every button whose item is in view wholly in view, even where that leaves them
  // less than their gap apart (while the camera frames them all).
  bool holdInView = false;
  // Where they are held: the room the interface leaves free (the safe area when empty).
  PixelRect holdWithin{};
  // Whether, last frame, the buttons held in view had too little room to stand apart.
  bool crowded() const { return crowded_; }
  // Screen centres (pixels) of boxes of the given sizes wanted at `wanted`, moved by rounds
  // of pushing overlapping pairs apart along the line between them until `gap` apart.
  // A held box moves only for another held one. After every round a box with a rectangle
  // in `avoid` (one of positive size) leaves it the shortest way, and a box marked in
  // `bounded` comes back inside `within`: the others make way for it instead.
  static std::vector<Vec2> Apart(const std::vector<Vec2>& wanted, const std::vector<Vec2>& sizes, float gap,
                                 const std::vector<bool>& held = {}, const std::vector<bool>& bounded = {},
                                 const PixelRect& within = {}, const std::vector<PixelRect>& avoid = {});

 private:
  // Opens the bubble above its button, or below when there is no room above.
  void PlaceBubble(GameObject& bubble, Vec2 button, float buttonPixels, const PixelRect& safe,
                   const std::vector<PixelRect>& fixed) const;
  std::vector<Vec2> offsets_;        // of each child from its point on the screen, last frame
  std::vector<double> hiddenUntil_;  // game time until which a child is out of sight
  bool crowded_ = false;
};

}  // namespace bistrova
