// The panels the main screen opens without leaving the scene: the build view, the skin
// shop and the coin advert.
#include "ads/ad_manager.h"
#include "build/camera_move.h"
#include "hud_fixture.h"
#include "platform/render.h"
#include "skins/skin_controller.h"

namespace bistrova::testing_support {
namespace {

class Panels : public HudTest {
 public:
  void OpenMainScreen() {
    Play(Returning());
    RunUntilSinceStart(2.1);
  }
  bool PanControl() { return Camera::main()->gameObject()->GetComponent<CameraMove>()->enabled(); }
  bool FacingStation(int n) {
    const Quat a = Camera::main()->gameObject()->localRotation();
    const Quat b = Root("CamAngle").GetChild(n)->localRotation();
    return std::fabs(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) - 1) < 1e-5f;
  }
  // The cloud transition has just been set off (this frame).
  bool CloudsJustMovedIn() {
    auto* clouds = Ui("CloudMove").GetComponent<Animator>();
    return clouds->IsInState("MoveIn") && clouds->stateTime() < 2 * kFrame;
  }
  bool MainLightOn() { return Root("MainLight").GetComponent<Light>()->enabled(); }
  bool SkinPlatformShown() { return SkinController::instence->skinPlane->activeSelf(); }
};

TEST_F(Panels, BuildViewOpensBehindTheCloudsAndClosesBackToTheMainView) {
  OpenMainScreen();
  const long points = Plays("pointClip");
  Press("MenuPanel/Build");
  const double opened = engine().time();
  EXPECT_EQ(Plays("pointClip"), points + 1);
  EXPECT_TRUE(CloudsJustMovedIn());
  EXPECT_TRUE(Ui("BuildPanel").activeSelf());
  EXPECT_FALSE(Ui("MenuPanel").activeSelf());
  EXPECT_FALSE(SkinPlatformShown());
  EXPECT_FALSE(MainLightOn());
  EXPECT_TRUE(hud().build->activeSelf());

  while (engine().time() < opened + 0.45) session().Step();
  EXPECT_FALSE(PanControl());
  while (engine().time() < opened + 0.5 + kFrame) session().Step();
  EXPECT_TRUE(PanControl());
  while (engine().time() < opened + 0.8 + kFrame) session().Step();
  EXPECT_TRUE(FacingStation(3));

  Run(1.5f);  // the clouds have parted
  Press("BuildPanel/Close");
  EXPECT_TRUE(CloudsJustMovedIn());
  EXPECT_FALSE(PanControl());
  EXPECT_FALSE(Ui("BuildPanel").activeSelf());
  EXPECT_TRUE(Ui("MenuPanel").activeSelf());
  EXPECT_TRUE(SkinPlatformShown());
  EXPECT_TRUE(MainLightOn());
  EXPECT_FALSE(hud().build->activeSelf());
  Run(0.8f + kFrame);
  EXPECT_TRUE(CameraAtStation(4));
  EXPECT_TRUE(FacingStation(4));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Panels, BuildViewClosedAtOnceLeavesTheMainViewStill) {
  OpenMainScreen();
  Press("MenuPanel/Build");
  Run(0.2f);
  Press("BuildPanel/Close");
  Run(1.0f);
  EXPECT_FALSE(PanControl());
  EXPECT_TRUE(CameraAtStation(4));
}

TEST_F(Panels, ShopOpensAtItsStationAndClosingAlwaysReturnsToTheMainView) {
  OpenMainScreen();
  // Closing without an open first.
  hud().OpenShop(false);
  Run(0.4f);
  EXPECT_FALSE(CameraAtStation(4)) << "the main view swings in from the build view's pose";
  Run(0.4f + kFrame);
  EXPECT_TRUE(CameraAtStation(4));
  EXPECT_TRUE(Ui("MenuPanel").activeSelf());
  EXPECT_FALSE(Ui("Shop/Plane").activeSelf());

  Press("MenuPanel/Shop");
  EXPECT_TRUE(Ui("Shop/Plane").activeSelf());
  EXPECT_FALSE(Ui("MenuPanel").activeSelf());
  Run(0.8f + kFrame);
  EXPECT_TRUE(CameraAtStation(5));
  Press("Shop/Plane/Close");
  EXPECT_FALSE(Ui("Shop/Plane").activeSelf());
  EXPECT_TRUE(Ui("MenuPanel").activeSelf());
  Run(0.8f + kFrame);
  EXPECT_TRUE(CameraAtStation(4));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(Panels, CoinAdvertPanelAsksForTheAdvertWithItsTag) {
  OpenMainScreen();
  const long points = Plays("pointClip");
  Press("Coin/AdBtn");
  EXPECT_TRUE(Ui("AdPanel").activeSelf());
  Press("AdPanel/Close");
  EXPECT_FALSE(Ui("AdPanel").activeSelf());
  EXPECT_EQ(Plays("pointClip"), points + 2);

  Press("Coin/AdBtn");
  ASSERT_TRUE(session().RunUntil([] { return AdManager::adInHere->isRewardReady(); }, 5));
  Run(1.1f);  // the buttons follow the advert's state once a second
  Press("AdPanel/AdBtn");
  EXPECT_EQ(AdManager::adInHere->adTag, "AdBtn");
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// The full-screen advert's title speaks the interface's language.
TEST_F(Panels, TheAdvertsTitleIsInTheInterfacesLanguage) {
  struct Case {
    const char* locale;
    const char* title;
  };
  for (const Case& c : {Case{"zh_CN", "广告"}, Case{"ar_EG", "إعلان"}, Case{"en_US", "Advert"}}) {
    SCOPED_TRACE(c.locale);
    SessionOptions options = Options();
    options.locale = c.locale;
    Play(Returning(), options);
    RunUntilSinceStart(2.1);
    Press("Coin/AdBtn");
    ASSERT_TRUE(session().RunUntil([] { return AdManager::adInHere->isRewardReady(); }, 5));
    Press("AdPanel/AdBtn");
    session().Step();
    GameObject* title = GameObject::FindByName("AdOverlay/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, c.title);
    EXPECT_EQ(engine().callbackErrors(), 0);
  }
}

}  // namespace
}  // namespace bistrova::testing_support
