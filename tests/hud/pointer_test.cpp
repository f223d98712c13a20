// The tutorial's pointing hands on the first order: when each shows and hides, reached
// through the stages' own starts.
#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/hud_motion.h"
#include "support/hud_fixture.h"
#include "platform/camera.h"
#include "order/part_three_slider.h"
#include "platform/ui/widgets.h"

namespace bistrova::testing_support {
namespace {

// The tests measure from the moment a stage starts, on the engine's clock, and sample the hand
// just before and just after each expected change. Stages are opened directly through the game's
// own calls instead of being played through.
class Pointer : public HudTest {
 public:
  // Starts the order and runs until the ingredient list shows; returns that time.
  double ToStageOne(const GameData& saved) {
    Play(saved);
    RunUntilSinceStart(2.1);
    Press("MenuPanel/StartBtn");
    // This is an EXPECT because the function returns a value, and a fatal assertion can only be
    // used in a void function.
    EXPECT_TRUE(session().RunUntil([this] { return hud().plateCanvas->activeSelf(); }, 2));
    return engine().time();
  }
  // Takes an absolute engine time and stops on the first frame at or after it. A time already past
  // returns without a step.
  void RunUntil(double time) {
    while (engine().time() < time) session().Step();
  }
  GameObject& HudHand() { return Ui("finger"); }
  Animator& Gesture(GameObject& o) { return *o.GetComponent<Animator>(); }
};

TEST_F(Pointer, StageOneHintsTheIngredientThenThePlate) {
  const double shown = ToStageOne(FirstOrder());
  // The first hand is the second child of the first entry in the list; the other belongs to the
  // canvas itself.
  GameObject& hint = *hud().plateCanvas->Find("Image/FoodList/Viewport/Content")->GetChild(0)->GetChild(1);
  GameObject& toPlate = *hud().plateCanvas->Find("finger");
  struct Sample {
    double at;
    bool hint, toPlate;
  };
  // The pairs 2.9/3.1 and 4.9/5.1 bracket the two changes: the hand moves from ingredient to plate
  // at 3 s and goes away at 5 s.
  const Sample samples[] = {
      {0.1, true, false}, {2.9, true, false}, {3.1, false, true}, {4.9, false, true}, {5.1, false, false},
  };
  for (const Sample& s : samples) {
    RunUntil(shown + s.at);
    SCOPED_TRACE(std::to_string(s.at) + " s");
    EXPECT_EQ(hint.activeSelf(), s.hint);
    EXPECT_EQ(toPlate.activeSelf(), s.toPlate);
    if (s.hint) {
      EXPECT_TRUE(Gesture(hint).IsInState("DragFood"));
    }
    if (s.toPlate) {
      EXPECT_TRUE(Gesture(toPlate).IsInState("DragFoodToPlate"));
    }
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Pointer, StageTwoShowsTheFoldForTwoSeconds) {
  // A later order takes the same steps but must keep the hand hidden throughout, so `first` is
  // also the expected visibility.
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "first order" : "later order");
    ToStageOne(first ? FirstOrder() : Returning());
    // Shows the Next button without any ingredient having been placed.
    hud().OpenCloseNextBtn(true);
    Run(0.6f);
    Press("StepPanel/Next");  // the plate goes over to the board, which starts stage two
    ASSERT_TRUE(session().RunUntil([this] { return Root("allModel").Find("ChopPart")->activeSelf(); }, 2));
    session().Step();
    const double started = engine().time();
    EXPECT_EQ(HudHand().activeSelf(), first);
    if (first) {
      EXPECT_TRUE(Gesture(HudHand()).IsInState("Fold"));
    }
    RunUntil(started + 1.9);
    EXPECT_EQ(HudHand().activeSelf(), first);
    // One frame beyond the two seconds, so that the step which hides the hand has run.
    RunUntil(started + 2.0 + kFrame);
    EXPECT_FALSE(HudHand().activeSelf());
  }
}

TEST_F(Pointer, TheFoldPressesOnTheFirstDishInEveryWindowShape) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{540, 960}, Shape{960, 540}, Shape{768, 1024}, Shape{540, 1170}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    SessionOptions options = Options();
    options.screenWidth = shape.width;
    options.screenHeight = shape.height;
    Play(FirstOrder(), options);
    RunUntilSinceStart(2.1);
    Press("MenuPanel/StartBtn");
    ASSERT_TRUE(session().RunUntil([this] { return hud().plateCanvas->activeSelf(); }, 2));
    hud().OpenCloseNextBtn(true);
    Run(0.6f);
    Press("StepPanel/Next");
    ASSERT_TRUE(session().RunUntil([this] { return Gesture(HudHand()).IsInState("Fold"); }, 2));
    // The press: 0.2 to 0.3 s into the gesture the hand stands still on the dish.
    Run(0.25f);
    GameObject& hand = HudHand();
    // The tip offset is in the hand's own units; the scale turns it into the screen pixels in
    // which the dish is projected below.
    const float unit = hand.lossyScale().x;
    const Vec2 tip{hand.position().x + content::kPointerTip.x * unit,
                   hand.position().y + content::kPointerTip.y * unit};
    const Vec3 dish = Camera::main()->WorldToScreenPoint(Root("Plate").GetChild(0)->position());
    // The tolerance follows the shorter side: 32.4 pixels for a 540-wide window and about 46 for
    // 768x1024.
    const float reach = 0.06f * static_cast<float>(std::min(shape.width, shape.height));
    EXPECT_NEAR(tip.x, dish.x, reach);
    EXPECT_NEAR(tip.y, dish.y, reach);
  }
}

TEST_F(Pointer, StageThreeReplaysTheCutEverySecondAndAPushHidesItTillTheNext) {
  struct Sample {
    double at;
    bool shown;
  };
  struct Case {
    const char* name;
    // Must be in ascending order, since the loop below walks them once alongside the samples.
    std::vector<double> pushes;  // seconds into stage three
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {"left_alone", {}, {{0.5, true}, {1.1, true}, {1.9, true}, {2.1, true}, {2.9, true}, {3.1, false}, {3.6, false}}},
      {"pushed", {0.5, 1.5}, {{0.7, false}, {1.1, true}, {1.7, false}, {2.1, true}, {2.9, true}, {3.1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToStageOne(FirstOrder());
    // The top slice has landed: the director opens stage three.
    GameManager::gmInstence->CameraMove(2);
    session().Step();
    session().Step();
    const double started = engine().time();
    ASSERT_TRUE(HudHand().activeSelf());
    EXPECT_TRUE(Gesture(HudHand()).IsInState("Cut"));

    // Brings the canvas layout up to date before the handle's position is read for the drag.
    EventSystem::UpdateCanvases(engine());
    Slider& slider = *PartThreeSlider::instence->slider;
    ScriptedPointer finger(engine());
    size_t push = 0;
    for (const Sample& s : c.samples) {
      // Makes every push due before this sample. In the pushed case, 0.5 comes before the sample
      // at 0.7, and 1.5 waits until the one at 1.7.
      while (push < c.pushes.size() && c.pushes[push] < s.at) {
        RunUntil(started + c.pushes[push]);
        // Further each time: the handle is dragged right along the track.
        const Vec3 handle = slider.handleRect->position();
        finger.Drag({handle.x, handle.y}, {handle.x + 120, handle.y}, 0.05f, 3);
        ++push;
      }
      RunUntil(started + s.at);
      SCOPED_TRACE(std::to_string(s.at) + " s");
      EXPECT_EQ(HudHand().activeSelf(), s.shown);
      // The gesture starts over at each whole second.
      if (s.shown && (s.at == 1.1 || s.at == 2.1)) {
        // The sample lies 0.1 s after a whole second, so a state time under 0.15 s means the
        // gesture has just restarted. Comparing with == is exact here because both sides are the
        // same literals.
        EXPECT_LT(Gesture(HudHand()).stateTime(), 0.15f);
      }
    }
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

}  // namespace
}  // namespace bistrova::testing_support
