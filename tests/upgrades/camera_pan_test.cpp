// The build view's pan and the movers, on a small set: a camera looking straight down over
// a square screen (90 degree field of view, so one unit at depth 1 is half the screen), an
// interface strip along the bottom, and the car and cloud on their routes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upgrades/camera_move.h"
#include "support/engine_fixtures.h"
#include "platform/input.h"
#include "platform/tween.h"

namespace bistrova {
namespace {

using testing::CaseName;
using testing::ExpectNear;

constexpr float kFrame = 1.0f / 60.0f;
// Where the camera is when the pan first starts: its focus point.
constexpr Vec3 kStart{0, 10, 20};

// The focus is the ground point the view hangs over. Each test calls Settle first, because the pan
// takes its focus from the camera's position on its first frame, and only then drags or checks
// where focus and camera ended up.
class Pan : public ::testing::Test {
 public:
  // The screen is 1000 pixels square and y grows upwards. The strip built below is centred on y
  // 250 and 500 high, so it covers y 0 to 500; drags meant for the scenery stay above 500.
  Pan() : engine(EngineConfig{.screenWidth = 1000, .screenHeight = 1000}) {
    camera = testing::MakeCamera(kStart, {90, 0, 0});
    camera->fieldOfView = 90;
    pan = camera->gameObject()->AddComponent<CameraMove>();
    // The lower half of the screen is interface.
    testing::MakeElement(testing::MakeCanvas()->gameObject(), "Strip", {500, 250}, {1000, 500});
  }

  // The first frame places the camera distance (10) above the focus point: height 20.
  void Settle() { engine.Step(kFrame); }
  // Despite its name, m_CameraOffset holds a world position, which is why the tests compare it
  // with kStart directly.
  Vec3 focus() const { return pan->m_CameraOffset; }

  void TouchDrag(Vec2 from, Vec2 to) { Drag(engine, from, to, 0.2f, 8); }
  // Press, moves and release each get their own frame, so the pan sees the pointer travel in steps
  // instead of one jump. A drag from x 300 to 500 advances 25 pixels a frame, and the eighth move
  // already lands on the end point, so the release adds no movement.
  void MouseDrag(Vec2 from, Vec2 to) {
    Input& in = *engine.GetModule<Input>();
    in.QueueMouseButton(0, true, from);
    engine.Step(kFrame);
    for (int i = 1; i <= 8; ++i) {
      in.QueueMouseMove(from + (to - from) * (static_cast<float>(i) / 8));
      engine.Step(kFrame);
    }
    in.QueueMouseButton(0, false, to);
    engine.Step(kFrame);
  }

  Engine engine;
  Camera* camera = nullptr;
  CameraMove* pan = nullptr;
};

// Behind a camera that looks straight down means straight up, so the default distance of 10 raises
// it from y 10 to y 20 while the focus stays at kStart.
TEST_F(Pan, TheFirstFrameFocusesOnTheCameraAndStandsDistanceBehind) {
  Settle();
  ExpectNear(focus(), kStart);
  ExpectNear(camera->gameObject()->position(), kStart + Vec3{0, 10, 0});
}

// The points are in screen pixels; moved is the expected shift of the focus in world units,
// relative to kStart.
struct DragCase {
  const char* name;
  Vec2 from, to;
  Vec3 moved;
};

class PanDrags : public Pan, public ::testing::WithParamInterface<DragCase> {};

// Half a screen is 0.5 units at depth -1; at height 20 that is 10 units, against the finger.
TEST_P(PanDrags, TheSceneFollowsTheFingerByHeightTimesTheDepthOnePoints) {
  // The 1000-pixel screen spans 2 units at depth 1, so a 250-pixel drag is 0.5 units there, and
  // times the height of 20 it is 10 world units. Dragging right therefore takes the focus to x
  // -10.
  const DragCase& c = GetParam();
  Settle();
  TouchDrag(c.from, c.to);
  ExpectNear(focus(), kStart + c.moved, 1e-3f);
  // The camera has to move with the focus and keep its 10 units above it; checking the focus alone
  // would miss a camera that lags behind.
  ExpectNear(camera->gameObject()->position(), focus() + Vec3{0, 10, 0}, 1e-3f);
}

// With the camera pitched by 90 degrees the top of the screen points to +z, so vertical drags show
// up in z and y never changes.
INSTANTIATE_TEST_SUITE_P(Build, PanDrags,
                         ::testing::Values(DragCase{"Right", {500, 700}, {750, 700}, {-10, 0, 0}},
                                           DragCase{"Left", {600, 800}, {350, 800}, {10, 0, 0}},
                                           DragCase{"Up", {500, 600}, {500, 850}, {0, 0, -10}},
                                           DragCase{"Down", {500, 900}, {500, 650}, {0, 0, 10}}),
                         CaseName{});

// Unlike the shift in DragCase, at is the absolute focus position where the range ends.
struct LimitCase {
  const char* name;
  Vec2 from, to;
  Vec3 at;
};

class PanLimits : public Pan, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PanLimits, DraggingFarStopsAtTheEdgeOfTheRange) {
  const LimitCase& c = GetParam();
  Settle();
  // One swipe is too short to reach a limit: 900 pixels move 36 units of the 50 needed in x, and
  // 460 pixels move 18.4 of the 25 or 40 needed in z. Five go well past each limit, so the result
  // shows the clamp and not the length of the drag.
  for (int swipe = 0; swipe < 5; ++swipe) TouchDrag(c.from, c.to);
  ExpectNear(focus(), c.at, 1e-4f);
}

// Together the cases pin the range of the focus: x from -50 to 50 and z from -5 to 60, with y held
// at 10.
INSTANTIATE_TEST_SUITE_P(Build, PanLimits,
                         ::testing::Values(LimitCase{"Right", {50, 700}, {950, 700}, {-50, 10, 20}},
                                           LimitCase{"Left", {950, 700}, {50, 700}, {50, 10, 20}},
                                           LimitCase{"Up", {500, 520}, {500, 980}, {0, 10, -5}},
                                           LimitCase{"Down", {500, 980}, {500, 520}, {0, 10, 60}}),
                         CaseName{});

struct SourceCase {
  const char* name;
  bool mouse;
  Vec2 from, to;  // y below 500 is on the interface strip
  bool pans;
};

class PanSources : public Pan, public ::testing::WithParamInterface<SourceCase> {};

// The drags are horizontal, so a finger that starts on the strip also stays on it, and one that
// starts on the scenery never crosses it.
TEST_P(PanSources, AFingerThatStartsOnTheInterfaceDoesNotPan) {
  const SourceCase& c = GetParam();
  Settle();
  if (c.mouse)
    MouseDrag(c.from, c.to);
  else
    TouchDrag(c.from, c.to);
  // 200 pixels are 0.4 units at depth 1, which at height 20 gives 8 units against the drag. A
  // blocked drag must leave x at exactly its start, 0.
  EXPECT_NEAR(focus().x, c.pans ? -8.0f : 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Build, PanSources,
                         ::testing::Values(SourceCase{"FingerOnScenery", false, {300, 800}, {500, 800}, true},
                                           SourceCase{"FingerOnInterface", false, {300, 200}, {500, 200}, false},
                                           // A real mouse has no interface test.
                                           SourceCase{"MouseOnScenery", true, {300, 800}, {500, 800}, true},
                                           SourceCase{"MouseOnInterface", true, {300, 200}, {500, 200}, true}),
                         CaseName{});

TEST_F(Pan, TwoFingersDoNotPan) {
  Settle();
  ScriptedPointer first(engine, 0), second(engine, 1);
  // Both fingers are down before the first one moves. Alone, its 300-pixel travel would have
  // shifted the focus by 12 units, so an unchanged focus shows that the second finger blocks the
  // pan.
  first.Press({500, 700});
  second.Press({600, 800});
  for (float x = 520; x <= 800; x += 20) first.MoveTo({x, 700});
  ExpectNear(focus(), kStart);
}

struct DistanceCase {
  const char* name;
  float configured;
  bool useMouse;
  float kept;
};

class PanDistance : public Pan, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(PanDistance, TheDistanceIsKeptWithinItsLimits) {
  const DistanceCase& c = GetParam();
  // Both settings must be in place before Settle, since the first frame is what limits the
  // distance and positions the camera.
  pan->distance = c.configured;
  pan->useMouse = c.useMouse;
  Settle();
  EXPECT_FLOAT_EQ(pan->distance, c.kept);
  EXPECT_NEAR(camera->gameObject()->position().y, 10 + c.kept, 1e-4f);
}

// The limits are 5 and 30, and they apply only while useMouse is set: 40 becomes 30 with it and
// stays 40 without it.
INSTANTIATE_TEST_SUITE_P(Build, PanDistance,
                         ::testing::Values(DistanceCase{"TooFar", 40, true, 30}, DistanceCase{"TooNear", 2, true, 5},
                                           DistanceCase{"Within", 12, true, 12},
                                           DistanceCase{"UnclampedWithoutTheMouse", 40, false, 40}),
                         CaseName{});

TEST_F(Pan, ReopeningReturnsToWhereThePlayerLeftTheView) {
  Settle();
  TouchDrag({500, 700}, {750, 700});
  // The focus lives in the component and survives being disabled. The frame run while it is off
  // must not pull the camera back, and the first frame after enabling must: x -10 from the drag, y
  // 20 from the distance.
  pan->SetEnabled(false);
  // The main view's camera move takes the camera elsewhere in between.
  camera->gameObject()->SetPosition({3, 2, -4});
  engine.Step(kFrame);
  pan->SetEnabled(true);
  engine.Step(kFrame);
  ExpectNear(camera->gameObject()->position(), kStart + Vec3{-10, 10, 0}, 1e-3f);
}

// ---------------------------------------------------------------- movers

struct Route {
  // seconds is the time for one whole lap, and faces tells whether the mover turns to look along
  // its path.
  const char* name;
  int mover;  // 0 the car, 1 the cloud
  float seconds;
  bool faces;
};

class Movers : public ::testing::TestWithParam<Route> {};

TEST_P(Movers, EachMoverRunsItsRouteInItsTimeAndStartsAgain) {
  const Route& r = GetParam();
  Engine engine;
  // The movers share a turned, shifted frame with their waypoints.
  GameObject* frame = GameObject::Create("Movers");
  frame->SetPosition({10, 0, -3});
  frame->SetEulerAngles({0, 30, 0});
  const Vec3 starts[2] = {{1, 0, 1}, {0, 6, 0}};
  const std::vector<Vec3> routes[2] = {
      {{1, 0, 6}, {3, 0, 8}, {7, 0, 8}, {9, 0, 6}, {9, 0, 0}, {7, 0, -2}, {3, 0, -2}, {1, 0, 0}, {2, 0, 3}},
      {{4, 7, 3}, {8, 6, -1}, {3, 6.5f, -5}, {-2, 6, -1}}};
  // The component is added before its arrays are filled, which works because the routes are first
  // needed in the Step below. Index 0 holds the car and index 1 the cloud in both arrays.
  auto* control = frame->AddComponent<BuildMoveControll>();
  for (int m = 0; m < 2; ++m) {
    GameObject* mover = GameObject::Create(m == 0 ? "Car" : "Cloud", frame);
    mover->SetLocalPosition(starts[m]);
    GameObject* holder = GameObject::Create("Route", frame);
    for (Vec3 p : routes[m]) GameObject::Create("Point", holder)->SetLocalPosition(p);
    control->moveGameObject[static_cast<size_t>(m)] = mover;
    control->pos[static_cast<size_t>(m)] = holder;
  }
  engine.Step(kFrame);
  // Route time counts from the end of the first frame, when the movers set off.
  const double start = engine.time();
  GameObject* mover = control->moveGameObject[static_cast<size_t>(r.mover)].get();
  // Goes to a moment on the route with a single engine step. The step is measured from the
  // engine's own clock, so rounding does not add up over the legs; t has to grow from call to
  // call.
  auto at = [&](double t) { engine.Step(static_cast<float>(start + t - engine.time())); };

  std::vector<Vec3> points{starts[r.mover]};
  points.insert(points.end(), routes[r.mover].begin(), routes[r.mover].end());
  // reach[i] is the path length from the start to point i. Speed is constant along the whole path,
  // so a point is due at seconds * reach[i] / total. The car's first leg is 5 of about 33.5 units,
  // so it ends near 2.99 s of 20 and its middle comes near 1.49 s.
  std::vector<float> reach{0};
  for (size_t i = 1; i < points.size(); ++i) reach.push_back(reach.back() + Distance(points[i - 1], points[i]));
  for (size_t i = 1; i < points.size(); ++i) {
    // Half-way along each leg it faces along the leg (the car) or keeps its pose (the cloud).
    at(r.seconds * (reach[i - 1] + reach[i]) / 2 / reach.back());
    const Vec3 along = (points[i] - points[i - 1]).Normalized();
    // Local rotation and local points share the parent's frame, so its 30 degree turn drops out.
    // The cloud keeps facing local forward, hence the expected dot product of forward and the leg.
    const Vec3 facing = mover->localRotation() * Vec3::Forward();
    EXPECT_NEAR(Dot(facing, along), r.faces ? 1.0f : Dot(Vec3::Forward(), along), 1e-3f) << "leg " << i;
    // The last point is checked 0.1 ms early, because at the full time the mover is already back
    // at its start.
    at(r.seconds * reach[i] / reach.back() - (i + 1 == points.size() ? 1e-4 : 0));
    ExpectNear(mover->localPosition(), points[i], 0.01f);
  }
  // One millisecond into the next lap the mover has covered less than 0.01 units, so it still
  // counts as being at the start.
  at(r.seconds + 1e-3);
  ExpectNear(mover->localPosition(), points[0], 0.01f);
  EXPECT_EQ(engine.callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Build, Movers,
                         ::testing::Values(Route{"TheCarInTwentySeconds", 0, 20, true},
                                           Route{"TheCloudInFortySeconds", 1, 40, false}),
                         CaseName{});

}  // namespace
}  // namespace bistrova
