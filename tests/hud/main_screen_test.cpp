// The main screen as it opens: fitting the stage-one canvas to the screen, the entrance of
// its buttons and the daily panel.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/hud_fixture.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace bistrova::testing_support {
namespace {

using MainScreen = HudTest;

TEST_F(MainScreen, TallScreensFitTheIngredientCanvasToTheirWidth) {
  struct Case {
    const char* name;
    int width, height;
    float ratio;
    const char* logged;
    bool refit;
  };
  const Case cases[] = {
      {"ratio_2_0", 1080, 2160, 2.0f, "2", false},
      {"ratio_2_17", 1080, 2340, 2.17f, "2.17", true},
      {"ratio_2_004", 1000, 2004, 2.0f, "2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionOptions options = Options();
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    LogCapture log;
    Play(Returning(), options);
    EXPECT_EQ(hud().aspectRatio, c.ratio);
    EXPECT_EQ(log.Count(c.logged), 1);
    const float match = hud().plateCanvas->GetComponent<CanvasScaler>()->matchWidthOrHeight;
    EXPECT_EQ(match == 0.4f, c.refit) << "match " << match;
    // And it takes effect: the ingredient canvas blends width and height on a tall screen
    // (a little larger than the whole reference fitting), else the whole reference fits.
    EventSystem::UpdateCanvases(engine());
    const PixelRect safe = SafeArea::Of(engine());
    const float byWidth = safe.width / 1080, byHeight = safe.height / 1920;
    const float expected =
        c.refit ? std::exp2(std::log2(byWidth) * 0.6f + std::log2(byHeight) * 0.4f) : std::min(byWidth, byHeight);
    EXPECT_NEAR(hud().plateCanvas->GetComponent<Canvas>()->scaleFactor, expected, 1e-4f);
  }
}

TEST_F(MainScreen, ASavedLanguageNumberOfNoLanguageShowsTheLanguageInUse) {
  GameData saved = Returning();
  saved.isSetLanguage = true;
  saved.setLanguageNum = 7;
  LogCapture log;
  Play(saved);
  EXPECT_EQ(Ui("SetPanel/GlobalSet/bg/Text").GetComponent<Text>()->text, "English");
  EXPECT_EQ(hud().languageSetNum, 2);
  // Refused by the save reader already, so the HUD never sees it.
  EXPECT_TRUE(log.ContainsError("\"setLanguageNum\""));
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(MainScreen, EveryEntranceEndsInPlaceAtItsTime) {
  enum class What { Scale, Height };
  struct Row {
    const char* path;
    What what;
    // The final x scale or the final local y, depending on what.
    float end;
    double at;  // seconds after the interface's first frame
  };
  const Row rows[] = {
      {"TimeRewardPanel/Back", What::Scale, 1, 0.5},
      {"TimeRewardPanel/Back/noThanks", What::Scale, 1, 2.0},  // follows the panel
      {"MenuPanel/Request", What::Scale, 1, 1.0},
      {"MenuPanel/Build", What::Scale, 1, 2.0},
      {"MenuPanel/StartBtn", What::Height, -516, 1.0},
      {"MenuPanel/Shop", What::Scale, 1, 2.0},
  };
  Play(Returning());
  auto value = [&](const Row& r) {
    GameObject& o = Ui(r.path);
    return r.what == What::Scale ? o.localScale().x : o.localPosition().y;
  };
  // The times must rise, since the clock only runs forward, and must equal the at values in the
  // table, or a row's early check is skipped.
  for (double t : {0.5, 1.0, 2.0}) {
    RunUntilSinceStart(t - 0.1);
    for (const Row& r : rows)
      if (r.at == t) {
        EXPECT_GT(std::fabs(value(r) - r.end), 1e-3f) << r.path << " arrived early";
      }
    // Two frames of slack let an animation that ends between frames write its last value.
    RunUntilSinceStart(t + 2 * kFrame);
    for (const Row& r : rows)
      if (r.at <= t) {
        // Rows that arrived earlier are checked again, so the panel due at 0.5 s must still be in
        // place at 1 and 2 s.
        EXPECT_NEAR(value(r), r.end, 1e-4f) << r.path << " at " << t << " s";
      }
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(MainScreen, DailyPanelMarksTheOrdersDoneAndBlinksTheNextSlot) {
  struct Case {
    int orderCount;
    int done;
    int blinking;
  };
  // Four orders fill the panel: after three the last slot blinks, and a count of 4 starts over
  // with nothing done and slot 0 blinking.
  const Case cases[] = {{0, 0, 0}, {3, 3, 3}, {4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("orderCount " + std::to_string(c.orderCount));
    GameData saved = Returning();
    saved.orderCount = c.orderCount;
    saved.levelNum = 6;
    Play(saved);
    GameObject& daily = Ui("MenuPanel/Daily");
    EXPECT_EQ(daily.Find("Day/DayText")->GetComponent<Text>()->text, "6");
    auto glow = [&](int i) { return daily.GetChild(i)->GetChild(1)->GetComponent<Image>()->color.a; };
    // Read before the blink has progressed; it also serves as the baseline for the slots that must
    // stay still.
    const float restAlpha = glow(c.blinking);
    // Halfway through the first half-second blink, when the glow is clearly above its rest value.
    RunUntilSinceStart(0.25);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("slot " + std::to_string(i));
      GameObject& slot = *daily.GetChild(i);
      const bool done = i < c.done;
      EXPECT_EQ(slot.GetChild(0)->localScale(), done ? Vec3(0.4f, 0.4f, 0.4f) : Vec3::Zero());
      const Color color = slot.GetComponent<Image>()->color;
      // Compares two truths, so a slot not yet done must also lack the done colour.
      EXPECT_EQ(done, color == Color(0.643f, 0.706f, 0.831f, 1));
      EXPECT_EQ(glow(i) > restAlpha, i == c.blinking) << "glow " << glow(i);
    }
    // Eight blinks of half a second, each from the authored alpha up to full.
    RunUntilSinceStart(3.9);
    // At 3.9 s the eighth blink is 0.4 s old and not yet full; it ends at 8 x 0.5 = 4 s and stays
    // at full alpha.
    EXPECT_LT(glow(c.blinking), 1.0f);
    RunUntilSinceStart(4.0 + 2 * kFrame);
    EXPECT_EQ(glow(c.blinking), 1.0f);
  }
}

}  // namespace
}  // namespace bistrova::testing_support
