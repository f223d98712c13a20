#include "app/window/frustum.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"

namespace bistrova::window {
namespace {

TEST(Frustum, SpheresOutOfTheCamerasSightAreCut) {
  Engine engine;
  engine.SetScreenSize(540, 960);
  Camera* cam = nullptr;
  {
    Engine::BuildScope scope(engine);
    GameObject* o = GameObject::Create("Main Camera");
    cam = o->AddComponent<Camera>();
    cam->farClipPlane = 100;
    o->SetPosition({0, 0, -10});  // looking along +z at the origin
  }
  const Mat4 vp = cam->projectionMatrix() * cam->viewMatrix();
  // Portrait: the horizontal half-angle is about 18 degrees, so x = 4 at 10 units is outside.
  struct Case {
    Vec3 centre;
    float radius;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, true},     {{0, 0, -20}, 1, false},  // behind the camera
      {{4, 0, 0}, 0.1f, false},    {{4, 0, 0}, 1.5f, true},  // its edge reaches in
      {{0, 6.5f, 0}, 0.1f, false}, {{0, 5, 0}, 0.1f, true},  // vertical half-angle 30
      {{0, 0, 95}, 1, false},      {{0, 0, 89}, 1, true},    // far plane at 90
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SphereInFrustum(vp, c.centre, c.radius), c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
  }
}

}  // namespace
}  // namespace bistrova::window
