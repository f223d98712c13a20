#pragma once
// Perspective camera. Screen points are in pixels with the origin at the bottom left;
// z of a screen point is the depth along the camera's view axis (negative behind the
// camera: such points map through the camera to the mirrored side, as the projection
// formulas give).
//
// Matrices for drawing: viewMatrix takes world points into the camera's own space, which
// is left-handed like the world (x right, y up, +z forward, the camera's scale ignored);
// projectionMatrix takes that space to OpenGL clip space: x, y, z in [-w, w] with
// w = view z, z = -w at the near plane and +w at the far plane. Neither flips handedness,
// so triangles keep their winding from world to normalised device coordinates.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/screen_layout.h"

namespace bistrova {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // normalised
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // The width / height fieldOfView was chosen for; 0: none. A narrower view opens the
  // vertical angle so the sides stay in view; a wider one keeps it and sees more sideways.
  float designAspect = 0.0f;
  // Frame the view in the safe area (above the banner strip). The scene is still drawn
  // over the whole screen; only the framing's centre and size follow the safe area.
  bool fitSafeArea = false;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor = Color::Hex(0x87CEEB);
  // Higher draws later (on top).
  float depth = 0;

  // The enabled camera on an active object named "Main Camera", else the first enabled camera.
  static Camera* main();

  float aspect() const;
  // The pixel rectangle the view is framed in (the screen, or its safe area).
  PixelRect viewRect() const;
  // The vertical angle in use, after the aspect adaptation (degrees).
  float verticalFieldOfView() const;
  // Pixels per world unit at depth 1 (for sizing world-space text).
  float focalPixels() const;
  Mat4 viewMatrix() const;        // world -> camera (left-handed, +z forward)
  Mat4 projectionMatrix() const;  // camera -> clip of the whole screen, z in [-1, 1] for near..far
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  Vec3 forward() const { return gameObject()->forward(); }

 protected:
  void OnAttached() override;
  void OnDetached() override;
};

}  // namespace bistrova
