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

// On a world-space canvas; its children are the buttons, each standing for a world point.
class SpreadButtons : public Behaviour {
 public:
  float sizeDp = 54;        // the least side on the screen: a finger (48 dp) and a little
  float gapDp = 6;          // the least space between two buttons
  float buttonUnits = 130;  // a button's size on the canvas
  // The world point each child stands for, in child order.
  std::vector<Vec3> anchors;
  // Fixed interface elements over the view (screen-space): no button or bubble lies under
  // them; and a button whose item is in view is kept wholly in view.
  std::vector<Ref<GameObject>> keepClear;
  // A button just used to build is out of sight this long, so the new look shows, then
  // grows back over kRevealSeconds.
  static constexpr float kHideSeconds = 1.6f;
  static constexpr float kRevealSeconds = 0.3f;

  void LateUpdate() override;
  void Reveal(int child);
  // Screen centres (pixels) of boxes of the given sizes wanted at `wanted`, moved by rounds
  // of pushing overlapping pairs apart along the line between them until `gap` apart.
  // A held box moves only for another held one.
  static std::vector<Vec2> Apart(const std::vector<Vec2>& wanted, const std::vector<Vec2>& sizes, float gap,
                                 const std::vector<bool>& held = {});

 private:
  // Opens the bubble above its button, or below when there is no room above.
  void PlaceBubble(GameObject& bubble, Vec2 button, float buttonPixels, const PixelRect& safe,
                   const std::vector<PixelRect>& fixed) const;
  std::vector<Vec2> offsets_;        // of each child from its point on the screen, last frame
  std::vector<double> hiddenUntil_;  // game time until which a child is out of sight
};

}  // namespace bistrova
