/*
 * Converts between world space, the camera's space and screen pixels, and finds the camera to draw
 * with. The matrices and the point conversions all take their framing from viewRect and
 * verticalFieldOfView, so what is drawn and what is picked agree. Cameras enter a process-wide
 * list when attached and leave it when detached, and main searches that list for the current
 * engine.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"

namespace bistrova {

namespace {
// The camera pointer is not owned; OnDetached must remove the entry before the camera is freed.
// The engine pointer is just compared.
struct Registered {
  Camera* camera;
  Engine* engine;
};
std::vector<Registered>& Cameras() {
  static std::vector<Registered> cameras;
  return cameras;
}
// Keeps a view depth away from zero, where the perspective divide has no answer.
float SafeDepth(float z) {
  constexpr float kMin = 1e-6f;
  // Keeps the sign, so a point just behind the camera still maps to the mirrored side; exactly
  // zero counts as in front.
  if (std::fabs(z) >= kMin) return z;
  return z < 0 ? -kMin : kMin;
}
}  // namespace

void Camera::OnAttached() { Cameras().push_back({this, Engine::CurrentOrNull()}); }

void Camera::OnDetached() {
  auto& list = Cameras();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Registered& r) { return r.camera == this; }),
             list.end());
}

Camera* Camera::main() {
  Engine* engine = Engine::CurrentOrNull();
  Camera* first = nullptr;
  for (const Registered& r : Cameras()) {
    if (r.engine != engine || !r.camera->isActiveAndEnabled()) continue;
    if (r.camera->gameObject()->name == "Main Camera") return r.camera;
    // The fallback follows the order in which cameras were attached.
    if (!first) first = r.camera;
  }
  return first;
}

PixelRect Camera::viewRect() const {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return {0, 0, 1, 1};
  if (fitSafeArea) return SafeArea::Of(*e);
  return {0, 0, static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())};
}

float Camera::aspect() const {
  const PixelRect r = viewRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::verticalFieldOfView() const {
  const float a = aspect();
  if (designAspect <= 0 || a >= designAspect) return fieldOfView;
  // Widens the half-height by the ratio of the aspects, which keeps the half-width. With 60
  // degrees, a design aspect of 1.5 and a view of 0.75, the tangent doubles from 0.577 to 1.155
  // and the angle becomes about 98 degrees.
  const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f) * designAspect / a;
  return 2.0f * std::atan(t) / kDeg2Rad;
}

float Camera::focalPixels() const {
  return viewRect().height * 0.5f / std::tan(verticalFieldOfView() * kDeg2Rad * 0.5f);
}

Mat4 Camera::viewMatrix() const {
  const GameObject* o = gameObject();
  return Mat4::TRS(o->position(), o->rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
  float f = 1.0f / std::tan(verticalFieldOfView() * kDeg2Rad * 0.5f);
  float n = nearClipPlane;
  float fa = farClipPlane;
  Mat4 p;
  for (float& v : p.m) v = 0;
  p.at(0, 0) = f / aspect();
  p.at(1, 1) = f;
  // With near 1 and far 3 these two terms are 2 and -3: depth 1 gives -1 and depth 3 gives 3,
  // which are -w and +w.
  p.at(2, 2) = (fa + n) / (fa - n);
  p.at(2, 3) = -2.0f * fa * n / (fa - n);
  p.at(3, 2) = 1.0f;
  // The view rect's own clip space, carried over to the whole screen's: x' = a x + b w.
  Engine* e = Engine::CurrentOrNull();
  if (!e) return p;
  const PixelRect r = viewRect();
  const auto sw = static_cast<float>(e->screenWidth()), sh = static_cast<float>(e->screenHeight());
  // For a screen 1000 high and a rect from 100 to 1000, ay is 0.9 and by is 0.1: the view's bottom
  // edge, -1, lands at -0.8, which is pixel 100.
  const float ax = r.width / sw, bx = (2 * r.x + r.width) / sw - 1;
  const float ay = r.height / sh, by = (2 * r.y + r.height) / sh - 1;
  for (int c = 0; c < 4; ++c) {
    // The shift is multiplied by the w row so that it survives the later divide by w.
    p.at(0, c) = ax * p.at(0, c) + bx * p.at(3, c);
    p.at(1, c) = ay * p.at(1, c) + by * p.at(3, c);
  }
  return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const PixelRect r = viewRect();
  Vec3 v = viewMatrix().MultiplyPoint3x4(world);
  float t = std::tan(verticalFieldOfView() * kDeg2Rad * 0.5f);
  float z = SafeDepth(v.z);
  float ndcX = v.x / (z * t * aspect());
  float ndcY = v.y / (z * t);
  // Returns the true depth, not the one kept off zero, so callers can tell points behind the
  // camera by its sign.
  return {r.x + (ndcX + 1.0f) * 0.5f * r.width, r.y + (ndcY + 1.0f) * 0.5f * r.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const PixelRect r = viewRect();
  float t = std::tan(verticalFieldOfView() * kDeg2Rad * 0.5f);
  float ndcX = (screen.x - r.x) / r.width * 2.0f - 1.0f;
  float ndcY = (screen.y - r.y) / r.height * 2.0f - 1.0f;
  // The offsets scale with the depth, so a depth behind the camera lands mirrored.
  Vec3 local{ndcX * screen.z * t * aspect(), ndcY * screen.z * t, screen.z};
  const GameObject* o = gameObject();
  return o->position() + o->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // The camera's position, the near-plane point and this one lie on one line, so the direction
  // also holds for the ray's origin.
  Vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  return {origin, (through - gameObject()->position()).Normalized()};
}

}  // namespace bistrova
