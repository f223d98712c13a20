// Camera stations and their side actions, and the plate's hand-over to the board.
#include <string>

#include "support/boot_support.h"
#include "platform/camera.h"
#include "platform/tween.h"
#include "skins/skin_controller.h"

namespace bistrova::testing_support {
namespace {

// Boots straight into the game scene, triggers a move on the director and compares local poses as
// simulated time passes. The stations are children of the director's camAngle, looked up by index,
// and ExpectAt holds the camera against one of them. Tests check first what a call must do at
// once, before any frame runs, and then use RunFor to reach the middle or the end of the movement.
class Stations : public BootTest {
 public:
  void SetUp() override {
    Boot(Options(), {}, 1);
    // Has to come before any use of director(), which dereferences the instance this waits for.
    RunToGame();
    // The pointer belongs to the session just booted; a test that boots again has to fetch it
    // anew.
    cam = Camera::main()->gameObject();
  }
  GameObject* Station(int i) { return director().camAngle->GetChild(i); }
  void ExpectAt(GameObject* station, const char* what) {
    EXPECT_NEAR(Distance(cam->localPosition(), station->localPosition()), 0.0f, 1e-4f) << what;
    EXPECT_NEAR(Quat::Angle(cam->localRotation(), station->localRotation()), 0.0f, 0.05f) << what;
  }
  GameObject* cam = nullptr;
};

TEST_F(Stations, TheMainViewAlwaysSwingsInFromTheBuildView) {
  // The last round starts at station 4 itself: even a move from the main view to the main view
  // goes back to station 3 first.
  for (int before : {0, 1, 5, 4}) {
    SCOPED_TRACE("coming from station " + std::to_string(before));
    director().CameraMove(before);
    session().RunFor(1.0f);
    ExpectAt(Station(before), "settled at the earlier station");

    director().CameraMove(4);
    // No frame runs between the call and this check, so the jump has to happen inside CameraMove.
    ExpectAt(Station(3), "at once at the build view's pose");
    session().RunFor(0.4f);
    // Half-way through the move with the default ease-out quadratic: three quarters there.
    const Vec3 expected =
        Lerp(Station(3)->localPosition(), Station(4)->localPosition(), EvaluateEase(Ease::OutQuad, 0.5f));
    // The tolerance is wider than in ExpectAt because the camera is still moving and a frame need
    // not end exactly on 0.4 s.
    EXPECT_NEAR(Distance(cam->localPosition(), expected), 0.0f, 0.02f);
    // 0.4 + 0.45 = 0.85 s, just past the end of the 0.8 s move.
    session().RunFor(0.45f);
    ExpectAt(Station(4), "at the main view after 0.8 s");
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// shownBoard is a child index under SettlePallet; complaint tells whether an error about a lacking
// board is due.
struct ServeCase {
  int finalPick;
  int shownBoard;
  bool complaint;
};

class Serving : public Stations, public ::testing::WithParamInterface<ServeCase> {};

TEST_P(Serving, StationSixServesOnTheChosenSkinsBoard) {
  const ServeCase& c = GetParam();
  // Set after SetUp has booted and before CameraMove(6), which picks the board from it.
  SaveData::finalPick = c.finalPick;
  // As at the end of stage three: board and slider panel up, queue hidden.
  GameObject* chop = director().allModel->Find("ChopPart");
  GameObject* cutPanel = director().menu->Find("CutPanel");
  chop->SetActive(true);
  cutPanel->SetActive(true);
  director().customer->SetActive(false);
  session().Step();

  // Capturing starts only now, so the counts below cover the move and not the boot.
  LogCapture log;
  director().CameraMove(6);
  GameObject* boards = director().allModel->Find("SettlePallet");
  EXPECT_TRUE(boards->activeSelf());
  // Checks the others too: with pick 4, board 4 is on and each other one is off.
  for (int i = 0; i < boards->childCount(); ++i)
    EXPECT_EQ(boards->GetChild(i)->activeSelf(), i == c.shownBoard) << "board " << i;
  EXPECT_EQ(director().pallet.get(), boards->GetChild(c.shownBoard));
  EXPECT_FALSE(chop->activeSelf());
  EXPECT_FALSE(cutPanel->activeSelf());
  EXPECT_TRUE(director().customer->activeSelf());
  EXPECT_EQ(log.Count("结算"), 1);
  // Works both ways: skin 12 must log the error, and skins 0, 4 and 8 must not.
  EXPECT_EQ(log.ContainsError("no serving board"), c.complaint);
  session().RunFor(0.85f);
  ExpectAt(Station(6), "serving view");
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boot, Serving,
                         ::testing::Values(ServeCase{0, 0, false}, ServeCase{4, 4, false}, ServeCase{8, 8, false},
                                           // A skin without a board of its own still gets served.
                                           ServeCase{12, 0, true}),
                         [](const ::testing::TestParamInfo<ServeCase>& c) {
                           return "Skin" + std::to_string(c.param.finalPick) +
                                  (c.param.complaint ? "WithoutABoard" : "");
                         });

TEST_F(Stations, StageThreeHidesThePlateAndShowsTheSliderPanel) {
  // Switched on first, so that finding it off below is the move's doing.
  director().plate->SetActive(true);
  director().CameraMove(2);
  EXPECT_FALSE(director().plate->activeSelf());
  EXPECT_TRUE(director().menu->Find("CutPanel")->activeSelf());
  session().RunFor(0.85f);
  ExpectAt(Station(2), "stage three view");
}

TEST_F(Stations, ThePlateHopsToTheBoardWhichSlidesIn) {
  GameObject* plate = director().plate.get();
  plate->SetActive(true);
  // Station 7 serves here as the plate's path: child 0 is the first landing point, child 1 the
  // second.
  GameObject* path = Station(7);
  GameObject* chop = director().allModel->Find("ChopPart");
  director().PartOneToNext();
  session().RunFor(0.5f);
  EXPECT_NEAR(Distance(plate->localPosition(), path->GetChild(0)->localPosition()), 0.0f, 1e-4f);
  // The board must stay hidden through the first hop and be there by the end of the second.
  EXPECT_FALSE(chop->activeSelf());
  session().RunFor(0.5f);
  EXPECT_NEAR(Distance(plate->localPosition(), path->GetChild(1)->localPosition()), 0.0f, 1e-4f);
  EXPECT_TRUE(chop->activeSelf());
  ExpectAt(Station(1), "the board view");
  // Ease-out-back: it overshoots its place and settles on local z 0.
  float furthest = chop->localPosition().z;
  // Goes frame by frame to catch the peak of the overshoot, which a look at the end position alone
  // would miss.
  for (int i = 0; i < 66; ++i) {
    session().Step();
    furthest = std::max(furthest, chop->localPosition().z);
  }
  EXPECT_GT(furthest, 0.01f);
  EXPECT_NEAR(chop->localPosition().z, 0.0f, 1e-5f);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
