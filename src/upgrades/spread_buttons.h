#pragma once
// Keeps the build view's upgrade buttons a finger's size on the screen, whatever the
// window or the camera's distance, and pushes apart those that would overlap there.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

class Camera;

// On a world-space canvas; its children are the buttons, each standing for a world point.
class SpreadButtons : public Behaviour {
 public:
  float sizeDp = 52;        // the least side on the screen: a finger (48 dp) and a little
  float gapDp = 6;          // the least space between two buttons
  float buttonUnits = 130;  // a button's size on the canvas
  // The world point each child stands for, in child order.
  std::vector<Vec3> anchors;

  void LateUpdate() override;
  // Screen centres (pixels) of boxes of the given sizes wanted at `wanted`, moved by rounds
  // of pushing overlapping pairs apart along the line between them until `gap` apart.
  // A held box moves only for another held one.
  static std::vector<Vec2> Apart(const std::vector<Vec2>& wanted, const std::vector<Vec2>& sizes, float gap,
                                 const std::vector<bool>& held = {});

 private:
  std::vector<Vec2> offsets_;  // of each child from its point on the screen, last frame
};

}  // namespace bistrova
