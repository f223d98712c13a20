// Camera conversions between world and screen, and the matrices the renderer draws with.
#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_fixtures.h"

namespace bistrova {
namespace {

using testing::ExpectNear;
using testing::MakeCamera;

struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
};

const Pose kPoses[] = {
    {"Identity", {0, 0, 0}, {0, 0, 0}},
    {"LookingDown", {0, 8, -6}, {50, 0, 0}},
    {"TurnedAndRolled", {3, 2, 1}, {20, 135, 10}},
};

class CameraPoseTest : public ::testing::TestWithParam<Pose> {};

TEST_P(CameraPoseTest, WorldToScreenAndBackRoundTripsAtAnyDepthSign) {
  Engine engine(EngineConfig{.screenWidth = 540, .screenHeight = 960});
  Camera* cam = MakeCamera(GetParam().position, GetParam().euler);
  const Vec3 points[] = {{0, 0, 5}, {1.5f, -2, 12}, {-3, 4, 0.5f}, {0.2f, 0.1f, -1}, {7, -1, -20}};
  for (Vec3 local : points) {
    // Points given in the camera's frame so each lands at a known depth (some behind it).
    Vec3 world = cam->gameObject()->position() + cam->gameObject()->rotation() * local;
    Vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, local.z, 1e-3f);
    ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f);
  }
}

TEST_P(CameraPoseTest, MatricesAgreeWithTheScreenConversion) {
  Engine engine(EngineConfig{.screenWidth = 540, .screenHeight = 960});
  Camera* cam = MakeCamera(GetParam().position, GetParam().euler);
  Mat4 vp = cam->projectionMatrix() * cam->viewMatrix();
  for (Vec3 screen : {Vec3{270, 480, 4}, Vec3{10, 900, 30}, Vec3{500, 40, 0.5f}}) {
    Vec3 world = cam->ScreenToWorldPoint(screen);
    Vec3 ndc = vp.MultiplyPoint(world);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, screen.y, 0.05f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
  // View space is left-handed with +z forward: a point ahead has positive view z.
  Vec3 ahead = cam->gameObject()->position() + cam->forward() * 3;
  ExpectNear(cam->viewMatrix().MultiplyPoint3x4(ahead), {0, 0, 3});
  // The near and far planes land on -1 and +1.
  Vec3 nearPoint = cam->ScreenToWorldPoint({100, 100, cam->nearClipPlane});
  Vec3 farPoint = cam->ScreenToWorldPoint({100, 100, cam->farClipPlane});
  EXPECT_NEAR(vp.MultiplyPoint(nearPoint).z, -1.0f, 1e-4f);
  EXPECT_NEAR(vp.MultiplyPoint(farPoint).z, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraPoseTest, ::testing::ValuesIn(kPoses), testing::CaseName());

TEST(CameraTest, NegativeDepthMapsToTheMirroredSide) {
  Engine engine(EngineConfig{.screenWidth = 540, .screenHeight = 960});
  Camera* cam = MakeCamera({1, 2, 3}, {0, 30, 0});
  Vec3 eye = cam->gameObject()->position();
  for (Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{100, 700}}) {
    Vec3 front = cam->ScreenToWorldPoint({p.x, p.y, 1});
    Vec3 behind = cam->ScreenToWorldPoint({p.x, p.y, -1});
    // Through the eye: the same line, the other way.
    ExpectNear(behind - eye, -(front - eye));
  }
  // The screen centre at depth d sits on the view axis, d ahead (or behind).
  ExpectNear(cam->ScreenToWorldPoint({270, 480, -1}), eye - cam->forward());
  // A left-of-centre point at depth -1 lands right of the axis behind the camera.
  Vec3 leftBehind = cam->ScreenToWorldPoint({0, 480, -1});
  EXPECT_GT(Dot(leftBehind - eye, cam->gameObject()->right()), 0.0f);
}

TEST(CameraTest, ScreenPointRayPassesThroughThePixel) {
  Engine engine(EngineConfig{.screenWidth = 540, .screenHeight = 960});
  Camera* cam = MakeCamera({0, 5, -10}, {25, 10, 0});
  Ray ray = cam->ScreenPointToRay({400, 200});
  EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
  Vec3 at20 = ray.origin + ray.direction * 20;
  Vec3 screen = cam->WorldToScreenPoint(at20);
  EXPECT_NEAR(screen.x, 400, 0.05f);
  EXPECT_NEAR(screen.y, 200, 0.05f);
  EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
}

TEST(CameraTest, MainPrefersTheNamedEnabledCamera) {
  Engine engine;
  GameObject* other = GameObject::Create("Other");
  Camera* first = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  Camera* named = MakeCamera({});
  EXPECT_EQ(Camera::main(), named);
  named->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  named->SetEnabled(true);
  named->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  Destroy(other);
  engine.Step(0.02f);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace bistrova
