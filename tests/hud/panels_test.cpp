// The panels the main screen opens without leaving the scene: the build view, the skin
// shop and the coin advert.
#include <cstdlib>
#include <map>
#include <set>

#include "ads/ad_manager.h"
#include "ads/pangolin_controller.h"
#include "upgrades/camera_move.h"
#include "support/hud_fixture.h"
#include "platform/ads/ad_overlay.h"
#include "platform/render.h"
#include "platform/ui/pressables.h"
#include "skins/skin_controller.h"

namespace bistrova::testing_support {
namespace {

// Each test boots a returning player's game, presses controls by path and reads the scene
// afterwards. The helpers look their objects up at every call, so they report the current frame
// and hold no pointers from an earlier session.
class Panels : public HudTest {
 public:
  void OpenMainScreen() {
    Play(Returning());
    RunUntilSinceStart(2.1);
  }
  bool PanControl() { return Camera::main()->gameObject()->GetComponent<CameraMove>()->enabled(); }
  // Two unit quaternions q and -q are the same rotation, so the dot product is compared by its
  // absolute value, which is the cosine of half the angle between them. Being within 1e-5 of 1
  // allows about half a degree of difference.
  bool FacingStation(int n) {
    const Quat a = Camera::main()->gameObject()->localRotation();
    const Quat b = Root("CamAngle").GetChild(n)->localRotation();
    return std::fabs(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) - 1) < 1e-5f;
  }
  // The cloud transition has just been set off (this frame).
  bool CloudsJustMovedIn() {
    // The state alone could be left from an earlier transition, so its age has to be under two
    // frames as well. Call this straight after the press, before any Run.
    auto* clouds = Ui("CloudMove").GetComponent<Animator>();
    return clouds->IsInState("MoveIn") && clouds->stateTime() < 2 * kFrame;
  }
  bool MainLightOn() { return Root("MainLight").GetComponent<Light>()->enabled(); }
  bool SkinPlatformShown() { return SkinController::instence->skinPlane->activeSelf(); }
};

TEST_F(Panels, BuildViewOpensBehindTheCloudsAndClosesBackToTheMainView) {
  OpenMainScreen();
  // Counted before the press, so the later comparison measures this one click whatever played
  // during the start.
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
  // Panning is still off at 0.45 s and on one frame after 0.5 s, which pins the switch to half a
  // second after the press. The extra frame leaves room for the step that makes the change.
  EXPECT_FALSE(PanControl());
  while (engine().time() < opened + 0.5 + kFrame) session().Step();
  EXPECT_TRUE(PanControl());
  while (engine().time() < opened + 0.8 + kFrame) session().Step();
  // The turn takes 0.8 s. The build view is station 3, the main view 4 and the shop 5.
  EXPECT_TRUE(FacingStation(3));

  Run(1.5f);  // the clouds have parted
  Press("BuildPanel/Close");
  // This has to be a second transition: the one from opening began more than two seconds ago, far
  // beyond the two frames allowed.
  EXPECT_TRUE(CloudsJustMovedIn());
  // Closing stops the panning at once, without the half second that opening waits.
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
  // Closing at 0.2 s comes before the 0.5 s at which opening would turn panning on. A second later
  // that moment has passed, so a switch left pending would show as panning enabled, or as a camera
  // away from station 4.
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
  // Halfway through the 0.8 s swing. A camera that had simply stayed at station 4 would fail the
  // next check.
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
  // One click for opening and one for closing.
  EXPECT_EQ(Plays("pointClip"), points + 2);

  Press("Coin/AdBtn");
  // Stops the test if no advert is ready within 5 s, since the press below would then say nothing
  // about the tag.
  ASSERT_TRUE(session().RunUntil([] { return AdManager::adInHere->isRewardReady(); }, 5));
  Run(1.1f);  // the buttons follow the advert's state once a second
  Press("AdPanel/AdBtn");
  EXPECT_EQ(AdManager::adInHere->adTag, "AdBtn");
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// The settings and the coin advert close on a tap beside their window, as a player
// expects; a tap on the window itself leaves them open. The backdrop that takes the tap is
// what the interface lists for it.
TEST_F(Panels, ATapBesideTheSettingsOrTheCoinAdvertClosesIt) {
  OpenMainScreen();
  struct Panel {
    const char* opener;
    const char* panel;
    const char* window;
  };
  for (const Panel& p : {Panel{"MenuPanel/SetBtn", "SetPanel", "SetPanel/GlobalSet"},
                         Panel{"Coin/AdBtn", "AdPanel", "AdPanel/Window"}}) {
    SCOPED_TRACE(p.panel);
    Press(p.opener);
    Run(0.5f);
    ASSERT_TRUE(Ui(p.panel).activeSelf());
    // The window is tapped first, while the panel is still open; the tap beside it closes the
    // panel and has to come last.
    Press(p.window);
    Run(0.2f);
    EXPECT_TRUE(Ui(p.panel).activeSelf()) << "a tap on the window closed it";

    // A toggle is read out by the label beside it.
    int toggles = 0;
    // A toggle is found by the end of its path, such as "MusicRow/Music", and its text must equal
    // both the label's text and the row's name.
    for (const PressableElement& e : PressableElements(engine()))
      for (const char* row : {"Music", "Sound"})
        if (e.path.ends_with(std::string(row) + "Row/" + row)) {
          EXPECT_EQ(e.text, Ui(std::string("SetPanel/GlobalSet/") + row + "Row/Label").GetComponent<Text>()->text);
          EXPECT_EQ(e.text, row);
          ++toggles;
        }
    // The count keeps the loop from passing without a match. It also shows that the settings'
    // toggles are no longer listed once the coin advert is open.
    EXPECT_EQ(toggles, std::string(p.panel) == "SetPanel" ? 2 : 0);
    std::vector<PressableElement> backdrops = PressableElements(engine());
    std::erase_if(backdrops, [](const PressableElement& e) { return !e.backdrop; });
    // Exactly one backdrop may be listed, and the assertion also guards the index 0 used below.
    ASSERT_EQ(backdrops.size(), 1u);
    EXPECT_EQ(backdrops[0].path, std::string("MenuUI/") + p.panel + "/Outside");
    EXPECT_EQ(backdrops[0].text, "Close");
    const long points = Plays("pointClip");
    Tap(engine(), backdrops[0].pressPoint);
    Run(0.2f);
    EXPECT_FALSE(Ui(p.panel).activeSelf()) << "a tap beside the window left it open";
    EXPECT_EQ(Plays("pointClip"), points + 1);
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// Every word of the adverts, the full-screen one and the banner with its dislike dialog,
// speaks the interface's language on either network.
TEST_F(Panels, EveryWordOfTheAdvertsIsInTheInterfacesLanguage) {
  struct Language {
    const char* locale;
    int column;
  };
  // A row holds one text path and its wording, indexed by Language::column. The table is checked
  // both ways: a text without a row fails, and so does a row that neither network shows.
  struct Shown {
    const char* path;
    const char* text[3];  // Chinese, Arabic, English
  };
  const Shown shown[] = {
      {"AdOverlay/Title", {"广告", "إعلان", "Advert"}},
      {"AdOverlay/Countdown", {"已获得奖励", "حصلت على المكافأة", "Reward earned"}},  // once watched
      {"AdOverlay/Close/Label", {"X", "X", "X"}},
      {"AdOverlay/Download/Label", {"立即下载", "حمّل التطبيق", "Download the app"}},
      {"AdBanner/Strip/Label", {"广告", "إعلان", "AD"}},
      {"AdBanner/Strip/Dislike/Label", {"X", "X", "X"}},
      {"AdBanner/DislikeDialog/Title", {"为什么关闭这条广告？", "لماذا تريد إغلاق هذا الإعلان؟", "Why close this ad?"}},
      {"AdBanner/DislikeDialog/Reason0/Label", {"不感兴趣", "غير مهتم", "Not interested"}},
      {"AdBanner/DislikeDialog/Reason1/Label", {"看过太多次了", "رأيته مرات كثيرة", "Seen it too often"}},
      {"AdBanner/DislikeDialog/Cancel/Label", {"取消", "إلغاء", "Cancel"}},
  };
  // The network is chosen from the environment; it is given back as found.
  struct NetworkEnv {
    // The text is copied because setenv may invalidate what getenv returned; afterwards the
    // pointer only tells whether the variable was set. The destructor restores it even when an
    // assertion leaves the test early.
    const char* saved = std::getenv("BISTROVA_AD_NETWORK");
    std::string value = saved ? saved : "";
    ~NetworkEnv() {
      if (saved)
        setenv("BISTROVA_AD_NETWORK", value.c_str(), 1);
      else
        unsetenv("BISTROVA_AD_NETWORK");
    }
  } networkEnv;
  for (const Language& language : {Language{"zh_CN", 0}, Language{"ar_EG", 1}, Language{"en_US", 2}}) {
    // Collected per language over both networks, because one network need not show every row.
    std::set<std::string> seenOnAny;
    for (const char* network : {"admob", "pangle"}) {
      SCOPED_TRACE(std::string(language.locale) + " " + network);
      // Set before Play, so that the new session starts with this network in its environment.
      setenv("BISTROVA_AD_NETWORK", network, 1);
      const bool pangle = std::string(network) == "pangle";
      SessionOptions options = Options();
      options.locale = language.locale;
      Play(Returning(), options);
      RunUntilSinceStart(2.1);

      // Every text showing under an advert's root, by its path.
      std::map<std::string, std::string> seen;
      // The path is built by walking up the parents and putting each name in front: "Label" under
      // "Close" under "AdOverlay" becomes "AdOverlay/Close/Label". The root must exist when this
      // is called.
      auto read = [&](const char* root) {
        std::vector<Text*> texts;
        GameObject::FindByName(root)->GetComponentsInChildren<Text>(texts);
        for (const Text* t : texts) {
          std::string path = t->gameObject()->name;
          for (const GameObject* o = t->gameObject()->parent(); o; o = o->parent()) path = o->name + "/" + path;
          seen[path] = t->text;
        }
      };
      ASSERT_TRUE(session().RunUntil([] { return GameObject::FindByName("AdBanner/Strip") != nullptr; }, 5));
      Run(1.0f);  // a banner loaded twice at start keeps the later one
      // With a dislike button, the dialog is opened before reading so that its texts are included,
      // then cancelled before the coin panel is used. Without one, only the strip is read.
      if (GameObject* dislike = GameObject::FindByName("AdBanner/Strip/Dislike")) {
        Press(*dislike);
        read("AdBanner");
        Press(*GameObject::FindByName("AdBanner/DislikeDialog/Cancel"));
      } else {
        read("AdBanner");
      }

      Press("Coin/AdBtn");
      ASSERT_TRUE(session().RunUntil(
          [pangle] {
            return pangle ? PangolinController::_pangolinController->isRewardedADLoaded()
                          : AdManager::adInHere->isRewardReady();
          },
          5));
      Run(1.1f);  // the buttons follow the advert's state once a second
      Press("AdPanel/AdBtn");
      // The countdown row expects the wording shown after the reward is earned, so reading has to
      // wait until the advert is completed.
      ASSERT_TRUE(session().RunUntil(
          [] {
            GameObject* o = GameObject::FindByName("AdOverlay");
            return o && o->GetComponent<AdOverlay>()->completed();
          },
          10));
      session().Step();
      read("AdOverlay");

      for (const auto& [path, text] : seen) {
        const Shown* row = nullptr;
        for (const Shown& s : shown)
          if (path == s.path) row = &s;
        // An unknown path is reported and skipped, as there is no row to compare it with.
        if (!row) {
          ADD_FAILURE() << "an advert shows " << path << " (\"" << text << "\") in no language";
          continue;
        }
        EXPECT_EQ(text, row->text[language.column]) << path;
        seenOnAny.insert(path);
      }
      EXPECT_EQ(engine().callbackErrors(), 0);
    }
    for (const Shown& s : shown) EXPECT_TRUE(seenOnAny.count(s.path)) << s.path << " never showed";
  }
}

}  // namespace
}  // namespace bistrova::testing_support
