// Input events queued between frames and read by game code during the frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/engine_fixtures.h"
#include "platform/input.h"

namespace bistrova {
namespace {

// Writes what game code sees in Update, one line a frame.
class InputProbe : public Behaviour {
 public:
  std::vector<std::string> frames;
  void Update() override {
    std::ostringstream s;
    s << "T[";
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      // Moves into the string by the phase's numeric value and prints one letter: value 3 points
      // at "EC" and prints E. The letters must therefore stay in the enum's order.
      const char* phase = "BMSEC" + static_cast<int>(t.phase);
      s << (i ? " " : "") << t.fingerId << ":" << phase[0] << "(" << t.position.x << "," << t.position.y << ")";
      // The delta is left out when zero, so a finger that rests prints only its position.
      if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0)
        s << "d(" << t.deltaPosition.x << "," << t.deltaPosition.y << ")";
    }
    // d, h and u stand for down, held and up this frame. A press shows as dh because the button
    // already counts as held on the frame it goes down.
    s << "] M[" << (Input::GetMouseButtonDown(0) ? "d" : "") << (Input::GetMouseButton(0) ? "h" : "")
      << (Input::GetMouseButtonUp(0) ? "u" : "") << "](" << Input::mousePosition().x << "," << Input::mousePosition().y
      << ") K[" << (Input::GetKeyDown(Key::Escape) ? "d" : "") << (Input::GetKey(Key::Escape) ? "h" : "")
      << (Input::GetKeyUp(Key::Escape) ? "u" : "") << "]";
    frames.push_back(s.str());
  }
};

// The kind decides which fields are read: a mouse move uses only the position, and a key event
// only the down flag.
struct Queued {
  enum { Touch, MouseMove, MouseButton, KeyEvent } kind;
  int id;
  TouchPhase phase;
  bool down;
  Vec2 at;
};

struct InputCase {
  const char* name;
  // Needs as many entries as seen, since each one drives one frame. An empty entry still runs a
  // frame, which lets held-back events through.
  std::vector<std::vector<Queued>> frames;  // events queued before each frame
  std::vector<std::string> seen;            // what Update read in each frame
};

Queued T(int finger, TouchPhase phase, Vec2 at) { return {Queued::Touch, finger, phase, false, at}; }

// A press and its release never share a frame, so Update sees both: the release waits for the next
// frame. Events behind it wait too, to keep their order. In the last case the key press therefore
// arrives with the mouse release in frame two, and the key release in frame three. Moves do merge:
// going from (0,0) by (5,0) to (9,3) is one delta of (9,3), and a move followed by an end gives
// (12,5) - (9,3) = (3,2).
const InputCase kCases[] = {
    {"TapWithinOneFrameIsPressThenRelease",
     {{T(0, TouchPhase::Began, {10, 20}), T(0, TouchPhase::Ended, {10, 20})}, {}, {}},
     {"T[0:B(10,20)] M[dh](10,20) K[]", "T[0:E(10,20)] M[u](10,20) K[]", "T[] M[](10,20) K[]"}},
    {"MovesWithinAFrameAddUp",
     {{T(0, TouchPhase::Began, {0, 0})},
      {T(0, TouchPhase::Moved, {5, 0}), T(0, TouchPhase::Moved, {9, 3})},
      {},
      {T(0, TouchPhase::Moved, {9, 5}), T(0, TouchPhase::Ended, {12, 5})}},
     {"T[0:B(0,0)] M[dh](0,0) K[]", "T[0:M(9,3)d(9,3)] M[h](9,3) K[]", "T[0:S(9,3)] M[h](9,3) K[]",
      "T[0:E(12,5)d(3,2)] M[u](12,5) K[]"}},
    {"OnlyTheFirstFingerIsTheMouse",
     {{T(3, TouchPhase::Began, {1, 1})},
      {T(7, TouchPhase::Began, {50, 50})},
      {T(3, TouchPhase::Ended, {1, 1})},
      {T(7, TouchPhase::Moved, {60, 50})}},
     {"T[3:B(1,1)] M[dh](1,1) K[]", "T[3:S(1,1) 7:B(50,50)] M[h](1,1) K[]", "T[3:E(1,1) 7:S(50,50)] M[u](1,1) K[]",
      "T[7:M(60,50)d(10,0)] M[](1,1) K[]"}},
    {"MouseAndKeysSplitPressAndRelease",
     {{{Queued::MouseMove, 0, TouchPhase::Moved, false, {4, 4}},
       {Queued::MouseButton, 0, TouchPhase::Began, true, {5, 6}},
       {Queued::MouseButton, 0, TouchPhase::Began, false, {5, 6}},
       {Queued::KeyEvent, 0, TouchPhase::Began, true, {}},
       {Queued::KeyEvent, 0, TouchPhase::Began, false, {}}},
      {},
      {}},
     {"T[] M[dh](5,6) K[]", "T[] M[u](5,6) K[dh]", "T[] M[](5,6) K[u]"}},
};

class InputFrameTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputFrameTest, EventsReachTheNextFrameInOrder) {
  Engine engine;
  // The probe exists before the first step, so it records every frame from the first on.
  auto* probe = GameObject::Create("probe")->AddComponent<InputProbe>();
  Input* in = engine.GetModule<Input>();
  for (const auto& frame : GetParam().frames) {
    // Everything for a frame is queued before its step, as platform events would arrive between
    // frames.
    for (const Queued& q : frame) {
      switch (q.kind) {
        case Queued::Touch:
          in->QueueTouch(q.id, q.phase, q.at);
          break;
        case Queued::MouseMove:
          in->QueueMouseMove(q.at);
          break;
        case Queued::MouseButton:
          in->QueueMouseButton(q.id, q.down, q.at);
          break;
        case Queued::KeyEvent:
          // The queued id is not used here; every key event in the cases is Escape.
          in->QueueKey(Key::Escape, q.down);
          break;
      }
    }
    EXPECT_EQ(Input::touchCount(), static_cast<int>(in->touches().size()));  // nothing applied early
    engine.Step(1 / 60.0f);
  }
  EXPECT_EQ(probe->frames, GetParam().seen);
  // An event held back for a later frame must have been delivered by the end, not left in the
  // queue.
  EXPECT_EQ(in->pendingEvents(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sequences, InputFrameTest, ::testing::ValuesIn(kCases), testing::CaseName());

}  // namespace
}  // namespace bistrova
