// An order through the interface: the start button, the step panel's Next between the
// stages, the stage markers and the home button.
#include <string>

#include "ads/ad_manager.h"
#include "support/hud_fixture.h"
#include "platform/ui/pressables.h"

namespace bistrova::testing_support {
namespace {

class OrderFlow : public HudTest {
 public:
  // Plays until the main screen's entrance is over, then taps start; returns the game
  // time of the tap.
  double StartOrder(const GameData& saved) {
    Play(saved);
    RunUntilSinceStart(2.1);
    Press("MenuPanel/StartBtn");
    return engine().time();
  }
  void RunUntil(double time) {
    while (engine().time() < time) session().Step();
  }
  bool BannerShown() {
    const admob::BannerView* banner = AdManager::adInHere ? AdManager::adInHere->banner() : nullptr;
    return banner && banner->isVisible();
  }
  GameObject& Marker(int k) { return *Ui("StepPanel/Progress").GetChild(k); }
};

TEST_F(OrderFlow, StartShowsTheStepPanelHalfASecondLaterAndTheIngredientsHalfASecondAfterThat) {
  struct Case {
    const char* name;
    GameData saved;
    bool hint;
  };
  const Case cases[] = {{"first_order", FirstOrder(), true}, {"later_order", Returning(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(c.saved);
    RunUntilSinceStart(2.1);
    ASSERT_TRUE(BannerShown());
    const long cuts = Plays("btnCut");
    Press("MenuPanel/StartBtn");
    const double pressed = engine().time();

    EXPECT_TRUE(Ui("MenuPanel/StartBtn").GetComponent<Animator>()->IsInState("Start"));
    EXPECT_EQ(Plays("btnCut"), cuts + 1);
    EXPECT_FALSE(Ui("CloudMove").activeSelf());
    EXPECT_FALSE(BannerShown());

    RunUntil(pressed + 0.45);
    EXPECT_TRUE(Ui("MenuPanel").activeSelf());
    EXPECT_FALSE(Ui("StepPanel").activeSelf());
    RunUntil(pressed + 0.5 + kFrame);
    EXPECT_FALSE(Root("Customer").activeSelf());
    EXPECT_FALSE(Ui("MenuPanel").activeSelf());
    EXPECT_FALSE(Ui("Coin").activeSelf());
    EXPECT_TRUE(Ui("StepPanel").activeSelf());
    EXPECT_TRUE(Marker(0).activeSelf());
    EXPECT_TRUE(Root("Plate").activeSelf());

    GameObject& ingredients = *hud().plateCanvas;
    RunUntil(pressed + 0.95);
    EXPECT_FALSE(ingredients.activeSelf());
    RunUntil(pressed + 1.0 + kFrame);
    EXPECT_TRUE(ingredients.activeSelf());
    GameObject& hint = *ingredients.Find("Image/FoodList/Viewport/Content")->GetChild(0)->GetChild(1);
    EXPECT_EQ(hint.activeSelf(), c.hint);

    RunUntil(pressed + 0.5 + 0.8 + kFrame);
    EXPECT_TRUE(CameraAtStation(0));
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

// Within the half second between the start tap and the step panel, a second tap on Start
// or a tap on another main-screen button changes nothing: one order starts, alone.
TEST_F(OrderFlow, WhileTheOrderStartsTheMainScreenTakesNoMoreTaps) {
  struct Case {
    const char* name;
    const char* button;
  };
  const Case cases[] = {{"start_again", "MenuPanel/StartBtn"},
                        {"build", "MenuPanel/Build"},
                        {"shop", "MenuPanel/Shop"},
                        {"settings", "MenuPanel/SetBtn"},
                        {"coin_advert", "Coin/AdBtn"}};
  for (const Case& c : cases) {
    for (float gap : {0.1f, 0.3f, 0.45f}) {
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(gap) + " s");
      const double pressed = StartOrder(Returning());
      const long cuts = Plays("btnCut");
      const long points = Plays("pointClip");
      RunUntil(pressed + gap);
      Press(c.button);
      RunUntil(pressed + 2.5);
      EXPECT_EQ(Plays("btnCut"), cuts);
      EXPECT_EQ(Plays("pointClip"), points);
      EXPECT_TRUE(CameraAtStation(0));
      EXPECT_TRUE(hud().plateCanvas->activeSelf());
      EXPECT_TRUE(Ui("StepPanel").activeSelf());
      EXPECT_FALSE(Ui("MenuPanel").activeSelf());
      for (const char* panel : {"BuildPanel", "Shop/Plane", "SetPanel", "AdPanel"})
        EXPECT_FALSE(Ui(panel).activeSelf()) << panel;
      EXPECT_FALSE(Ui("CloudMove").activeSelf());
      EXPECT_EQ(hud().steps, 0);
      EXPECT_EQ(engine().callbackErrors(), 0);
    }
  }
}

TEST_F(OrderFlow, NextClosesTheStageItsStepNamesAndSaves) {
  struct Case {
    const char* name;
    int steps;  // the stage flow when Next is pressed
    int stepsAfter;
    int station;       // where the camera goes; -1: it stays
    bool ingredients;  // stage one's list still shown
    bool stepPanel;
    bool banner;
  };
  const Case cases[] = {
      {"stage_one", 0, 1, 1, false, true, true},
      {"stage_two", 1, 2, -1, false, true, true},
      // Stage two moves the flow on by itself once every piece is folded.
      {"stage_three", 2, 0, 6, true, false, false},
      {"other", 7, 7, -1, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double pressed = StartOrder(Returning());
    RunUntil(pressed + 2.0);
    if (c.steps == 1) {
      // The real stage one before: its Next hands the plate over to the board.
      hud().OpenCloseNextBtn(true);
      Run(0.6f);
      Press("StepPanel/Next");
      Run(2.2f);
    } else {
      if (c.steps == 2) {
        // The top slice has landed: stage three's slider is up.
        GameManager::gmInstence->CameraMove(2);
        Run(1.0f);
      }
      hud().steps = c.steps;
    }
    // The stage shows Next once something has been done.
    hud().OpenCloseNextBtn(true);
    Run(0.6f);
    record().coinNum = 4321;  // not saved yet
    const long points = Plays("pointClip");
    const Vec3 cameraBefore = CameraAt();

    Press("StepPanel/Next");
    EXPECT_EQ(hud().steps, c.stepsAfter);
    EXPECT_GE(Plays("pointClip"), points + 1);
    std::optional<GameData> saved = ReadSave();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->coinNum, 4321);

    Run(0.8f + kFrame);
    if (c.station >= 0) {
      EXPECT_TRUE(CameraAtStation(c.station));
    }
    if (c.station < 0 && c.steps != 1) {
      EXPECT_EQ(CameraAt(), cameraBefore);
    }
    EXPECT_EQ(hud().plateCanvas->activeSelf(), c.ingredients);
    EXPECT_EQ(Ui("StepPanel").activeSelf(), c.stepPanel);
    EXPECT_EQ(BannerShown(), c.banner);
    if (c.steps == 0) {
      EXPECT_EQ(Ui("StepPanel/Next").localScale(), Vec3::Zero());
    }
    if (c.steps == 2) {
      EXPECT_TRUE(Marker(2).activeSelf());
    }
    if (c.steps == 7) {
      EXPECT_EQ(Plays("pointClip"), points + 1);
    }
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

TEST_F(OrderFlow, FinishedStagesShowHowTheyWent) {
  struct Case {
    int score;
    const char* look;  // the child of the marker's first child that shows; none: gold star
  };
  const Case cases[] = {{3, nullptr}, {2, "Silver"}, {1, "Bronze"}, {0, "Miss"}};
  StartOrder(Returning());
  Run(1.0f);
  // The running stage is ringed, not yet judged.
  EXPECT_TRUE(Marker(0).activeSelf());
  EXPECT_FALSE(Marker(0).GetChild(0)->activeSelf());
  EXPECT_FALSE(Marker(0).FindChild("Star")->activeSelf());
  EXPECT_FALSE(Marker(1).activeSelf());
  EXPECT_FALSE(Marker(2).activeSelf());

  for (int finished : {1, 3}) {
    const int k = finished - 1;
    for (const Case& c : cases) {
      SCOPED_TRACE("stage " + std::to_string(finished) + " scored " + std::to_string(c.score));
      record().eachPart[static_cast<size_t>(k)] = c.score;
      hud().ProgressShow(finished);
      GameObject& marker = Marker(k);
      EXPECT_TRUE(marker.activeSelf());
      GameObject& imperfect = *marker.GetChild(0);
      EXPECT_EQ(imperfect.activeSelf(), c.look != nullptr);
      for (const char* name : {"Silver", "Bronze", "Miss"})
        EXPECT_EQ(imperfect.FindChild(name)->activeSelf(), c.look && std::string(name) == c.look) << name;
      EXPECT_EQ(marker.FindChild("Star")->activeSelf(), c.look == nullptr);
    }
    if (finished == 1) {
      EXPECT_TRUE(Marker(1).activeSelf()) << "stage two now runs";
    }
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(OrderFlow, HomeDuringAnOrderAsksThenALeaveTurnsTheBannerOnAndStartsAgainWithNothingPaid) {
  const double pressed = StartOrder(Returning());
  RunUntil(pressed + 1.5);
  const GameData before = *ReadSave();
  const int loads = engine().scenes().loadsCompleted();
  ASSERT_FALSE(BannerShown());

  // Home asks first; staying goes on with the order.
  Press("StepPanel/HomeBtn");
  EXPECT_TRUE(Ui("LeavePanel").activeSelf());
  session().RunFor(0.5f);
  EXPECT_EQ(engine().scenes().loadsCompleted(), loads);
  EXPECT_FALSE(BannerShown());
  Press("LeavePanel/Window/Stay");
  EXPECT_FALSE(Ui("LeavePanel").activeSelf());
  EXPECT_TRUE(Ui("StepPanel").activeSelf());
  session().RunFor(0.5f);
  EXPECT_EQ(engine().scenes().loadsCompleted(), loads);

  // A stray tap beside the question answers nothing: the order is not thrown away.
  Press("StepPanel/HomeBtn");
  for (const PressableElement& e : PressableElements(engine())) EXPECT_FALSE(e.backdrop) << e.path;
  Tap(engine(), {Screen::width() * 0.5f, Screen::height() - 30.0f});
  session().RunFor(0.5f);
  EXPECT_TRUE(Ui("LeavePanel").activeSelf());
  EXPECT_EQ(engine().scenes().loadsCompleted(), loads);
  Press("LeavePanel/Window/Leave");
  EXPECT_TRUE(BannerShown());
  session().Step();
  EXPECT_EQ(engine().scenes().loadsCompleted(), loads + 1);
  ASSERT_TRUE(session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 1));
  EXPECT_TRUE(Ui("MenuPanel").activeSelf());
  EXPECT_FALSE(Ui("StepPanel").activeSelf());
  const GameData after = *ReadSave();
  EXPECT_EQ(after.coinNum, before.coinNum);
  EXPECT_EQ(after.orderCount, before.orderCount);
  EXPECT_EQ(after.levelNum, before.levelNum);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
