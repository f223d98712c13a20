#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"

namespace bistrova {

namespace {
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
    if (!first) first = r.camera;
  }
  return first;
}

float Camera::aspect() const {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return 1.0f;
  return static_cast<float>(e->screenWidth()) / static_cast<float>(e->screenHeight());
}

Mat4 Camera::viewMatrix() const {
  const GameObject* o = gameObject();
  return Mat4::TRS(o->position(), o->rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
  float f = 1.0f / std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float n = nearClipPlane;
  float fa = farClipPlane;
  Mat4 p;
  for (float& v : p.m) v = 0;
  p.at(0, 0) = f / aspect();
  p.at(1, 1) = f;
  p.at(2, 2) = (fa + n) / (fa - n);
  p.at(2, 3) = -2.0f * fa * n / (fa - n);
  p.at(3, 2) = 1.0f;
  return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Engine* e = Engine::CurrentOrNull();
  float w = e ? static_cast<float>(e->screenWidth()) : 1.0f;
  float h = e ? static_cast<float>(e->screenHeight()) : 1.0f;
  Vec3 v = viewMatrix().MultiplyPoint3x4(world);
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float z = SafeDepth(v.z);
  float ndcX = v.x / (z * t * aspect());
  float ndcY = v.y / (z * t);
  return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Engine* e = Engine::CurrentOrNull();
  float w = e ? static_cast<float>(e->screenWidth()) : 1.0f;
  float h = e ? static_cast<float>(e->screenHeight()) : 1.0f;
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = screen.x / w * 2.0f - 1.0f;
  float ndcY = screen.y / h * 2.0f - 1.0f;
  // The offsets scale with the depth, so a depth behind the camera lands mirrored.
  Vec3 local{ndcX * screen.z * t * aspect(), ndcY * screen.z * t, screen.z};
  const GameObject* o = gameObject();
  return o->position() + o->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  return {origin, (through - gameObject()->position()).Normalized()};
}

}  // namespace bistrova
