// A gamepad as keys: what each move of the pad queues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/gamepad_keys.h"

namespace bistrova {
namespace {

// Indexed by the id of a key event, so the order here has to follow the key ids.
const char* const kNames[] = {"Escape", "Back", "Space", "Enter", "Up", "Down", "Left", "Right", "Tab"};

struct StickCase {
  const char* name;
  // Stick positions as x, y, with positive y downwards: {0, 0.9f} queues "+Down ".
  std::vector<std::pair<float, float>> moves;
  std::string keys;  // what is queued, in order
};

// Writes each key the input hears into seen, as "+Down -Down ".
void HearKeys(Input& in, std::string& seen) {
  in.AddListener([&seen](const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Key) seen += std::string(e.down ? "+" : "-") + kNames[e.id] + " ";
    return true;
  });
}

class GamepadKeysTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(GamepadKeysTest, QueuesTheArrowKeys) {
  Engine engine;
  Input& in = *engine.GetModule<Input>();
  std::string seen;
  HearKeys(in, seen);
  GamepadKeys pad;
  // One pad takes all the moves, so each starts from the keys the last left held. No frame is
  // stepped: the listener hears a key as it is queued.
  for (auto [x, y] : GetParam().moves) pad.Stick(x, y, in);
  EXPECT_EQ(seen, GetParam().keys);
}

// Pressing needs a further push than holding: from rest 0.5 queues nothing, but after 0.7 has
// pressed Down, 0.5 and even 0.4 keep it held. The axes act separately, x before y. 0.0f / 0.0f is
// NaN, and that whole move is dropped, so Down stays held though its y is 0.
const StickCase kStick[] = {
    {"PushedAndLetGo", {{0, 0.9f}, {0, 0}}, "+Down -Down "},
    {"RestingNearTheEdgeHoldsOnce", {{0, 0.7f}, {0, 0.5f}, {0, 0.65f}, {0, 0.4f}}, "+Down "},
    {"SmallNudgesAreNothing", {{0.5f, -0.5f}, {0.2f, 0}}, ""},
    {"StraightAcrossToTheOtherSide", {{-0.9f, 0}, {0.9f, 0}, {0, 0}}, "+Left -Left +Right -Right "},
    {"UpAndRightAtOnce", {{0.8f, -0.8f}, {0, 0}}, "+Right +Up -Right -Up "},
    {"NotANumberIsIgnored", {{0, 0.9f}, {0.0f / 0.0f, 0}}, "+Down "},
};
INSTANTIATE_TEST_SUITE_P(Stick, GamepadKeysTest, ::testing::ValuesIn(kStick),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GamepadButtons, DPadIsTheArrowsAIsEnterBIsEscapeAndAGonePadLetsGo) {
  Engine engine;
  Input& in = *engine.GetModule<Input>();
  std::string seen;
  HearKeys(in, seen);
  GamepadKeys pad;
  pad.Button(PadButton::Up, true, in);
  pad.Button(PadButton::Up, true, in);  // a repeat of a held button is nothing
  pad.Button(PadButton::Up, false, in);
  pad.Button(PadButton::A, true, in);
  pad.Button(PadButton::A, false, in);
  pad.Button(PadButton::B, true, in);
  pad.Stick(1, 0, in);
  // Escape and Right are still down here, one from a button and one from the stick; Up and Enter,
  // already let go, get no second release.
  pad.Release(in);
  EXPECT_EQ(seen, "+Up -Up +Enter -Enter +Escape +Right -Escape -Right ");
}

}  // namespace
}  // namespace bistrova
