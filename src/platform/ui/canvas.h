#pragma once
// Interface canvases: screen space (pixels, scaled from a reference resolution) or
// world space (placed in the 3D scene and seen through a camera).
#include "platform/camera.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova {

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
 public:
  CanvasMode renderMode = CanvasMode::ScreenSpace;
  Camera* worldCamera = nullptr;  // world space: the camera that sees it (for pointer rays)
  int sortingOrder = 0;           // higher draws on top
  // The scale factor the scaler computed (screen pixels per canvas unit).
  float scaleFactor = 1.0f;

 protected:
  // Canvases register with the event system, which lays them out and casts into them.
  void OnAttached() override;
  void OnDetached() override;
};

// Scales a screen-space canvas from a reference resolution. MatchWidthOrHeight: match 0
// follows the width, 1 the height, in between blends logarithmically. Expand: the largest
// scale at which the whole reference still fits, so the canvas is at least the reference
// in both directions and a layout made for it never leaves the screen.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  // Lay the canvas into the safe area (above the banner strip) instead of the whole screen.
  bool fitSafeArea = false;
  // Widest width / height of the canvas rect; 0: no limit. A wider screen keeps the canvas
  // centred and leaves the sides to the scene behind.
  float maxAspect = 0.0f;
  // On an area wider than tall: the reference and widest aspect used there instead (a zero
  // reference: the same as above). A landscape window is short, so a layout made for it
  // can ask for less height and keep its texts large.
  Vec2 wideReferenceResolution{0, 0};
  float wideMaxAspect = 0.0f;
  // Whether the last layout was the wide one.
  bool wide() const { return wide_; }

 private:
  friend class EventSystem;
  bool wide_ = false;
};

}  // namespace bistrova
