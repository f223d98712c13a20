/*
 * Hands made-up SDL events to InputFeed and, after an engine frame, reads the result through
 * Input. Events only queue up a change: the tests call Frame before they look, and where a press
 * and a release must be seen apart they put a frame between them. Finger positions are fractions
 * of the window and mouse positions are window points, both counted from the top, while the
 * results are pixels counted from the bottom.
 */
#include "app/window/input_feed.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"

namespace bistrova::window {
namespace {

// Coordinates run from 0 to 1. The default device stands for a real touch screen; a test passes
// SDL_MOUSE_TOUCHID to mark a copy made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class InputFeedTest : public ::testing::Test {
 protected:
  InputFeedTest() {
    // A high-DPI window: 540 x 960 points drawn at 1080 x 1920 pixels.
    feed.SetSizes(540, 960, 1080, 1920);
  }
  // Expects true even for the synthesised copies that are dropped: the return value says the event
  // was of a kind the feed deals with, not that it changed the input.
  void Feed(const SDL_Event& e) { EXPECT_TRUE(feed.Handle(e, *input)); }
  void Frame() { engine.Step(1.0f / 60); }

  // Must be declared before input, whose initialiser asks the engine for its module.
  Engine engine;
  Input* input = engine.GetModule<Input>();
  InputFeed feed;
};

TEST_F(InputFeedTest, FingersGetTheLowestFreeNumberAndPixelsFromTheBottomLeft) {
  ASSERT_NE(input, nullptr);
  Feed(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // 0.25 of 1080 is 270; the height is flipped, 1920 - 0.25 * 1920 = 1440.
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{270, 1440}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{540, 0}));

  // The first finger lifts; a new one takes its number, the second keeps its own.
  Feed(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
  Frame();
  Feed(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f));
  Feed(Finger(SDL_FINGERMOTION, 42, 0.75f, 0.5f));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  for (int i = 0; i < 2; ++i) {
    Touch t = Input::GetTouch(i);
    // The touches are told apart by number, so the test does not depend on their order in the
    // list.
    if (t.fingerId == 0) {
      EXPECT_EQ(t.phase, TouchPhase::Began);
    } else {
      EXPECT_EQ(t.position, (Vec2{810, 960}));
    }
  }
  EXPECT_EQ(feed.fingersDown(), 2);
}

TEST_F(InputFeedTest, SynthesisedCopiesAreDroppedSoAFingerCountsOnce) {
  Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  // SDL's mouse copy of that finger, and a touch copy of a mouse click.
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
  Feed(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(input->rawMouseDown(0)) << "the real mouse was not pressed";
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the touch itself acts as the mouse";
}

TEST_F(InputFeedTest, MouseUsesThePointedPixelCentreAndEscapeIsAKey) {
  // The last of 960 rows. Its centre is half a point from the left and bottom edges, which at two
  // pixels per point gives (1, 1).
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 959));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Feed(key);
  Frame();
  EXPECT_TRUE(input->rawMouseDown(0));
  // The bottom-left point covers pixels 0..2 across and up.
  EXPECT_EQ(input->rawMousePosition(), (Vec2{1, 1}));
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  key.key.repeat = 1;
  Feed(key);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "auto-repeat is not a new press";

  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(feed.Handle(other, *input));
}

TEST_F(InputFeedTest, LosingFocusCancelsFingersStillDown) {
  Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Frame();
  // The finger is reported once more, as cancelled, in the next frame, so code following it can
  // let go.
  feed.CancelTouches(*input);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // Its late up is news of nothing.
  Feed(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace bistrova::window
