// The settings' text size and motion, pressed in the real panel: each choice is kept in the
// preferences at once, read again at the next start, travels with an exported progress,
// and the motion follows what the system asks for until the player chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/progress_file.h"
#include "platform/comfort.h"
#include "platform/input.h"
#include "support/hud_fixture.h"

namespace bistrova::testing_support {
namespace {

constexpr const char* kSizeButton = "SetPanel/GlobalSet/TextSizeRow/TextSize";
constexpr const char* kMotion = "SetPanel/GlobalSet/MotionRow/Motion";

class ComfortSettings : public HudTest {
 public:
  void OpenSettings() {
    Run(2.5f);  // the main screen's buttons have popped in
    Press("MenuPanel/SetBtn");
    Run(0.5f);
    ASSERT_TRUE(Ui("SetPanel").activeInHierarchy());
  }
  Comfort& comfort() { return *engine().GetModule<Comfort>(); }
  std::string SizeShown() { return Ui(std::string(kSizeButton) + "/Text").GetComponent<Text>()->text; }
  bool MotionMarkedOff() { return Ui(std::string(kMotion) + "/Off").activeSelf(); }
};

TEST_F(ComfortSettings, TheTextSizeStepsRoundIsKeptAndTravelsWithTheProgress) {
  Play(Returning());
  OpenSettings();
  EXPECT_EQ(SizeShown(), "100%");
  for (int expected : {125, 150, 100, 125, 150}) {
    Press(kSizeButton);
    Run(0.2f);
    EXPECT_EQ(comfort().textPercent(), expected);
    EXPECT_EQ(PlayerPrefs::GetInt(Comfort::kTextSizeKey), expected);
    EXPECT_EQ(SizeShown(), std::to_string(expected) + "%");
  }
  EXPECT_FALSE(PlayerPrefs::HasKey(Comfort::kReducedMotionKey)) << "a motion never chosen is not written";
  session().Quit();

  // Exported, and imported on another device's folder: that game starts at 150 %.
  std::string why;
  const std::optional<std::string> file = progress_file::Export(data(), &why);
  ASSERT_TRUE(file) << why;
  const progress_file::Checked checked = progress_file::Check(*file);
  ASSERT_TRUE(checked.contents) << checked.why;
  const std::filesystem::path other = data().parent_path() / "other";
  ASSERT_TRUE(progress_file::Import(other, *checked.contents, &why)) << why;
  SessionOptions options = Options();
  options.dataDir = other;
  Boot(options);
  RunToGame();
  EXPECT_EQ(comfort().textPercent(), 150);
  EXPECT_FLOAT_EQ(Comfort::TextScale(), 1.5f);
}

// In an order, the step bar makes room as the text grows: the names' boxes stay under the
// markers at every size, and back at 100 % the bar is as built.
TEST_F(ComfortSettings, TheStepBarKeepsItsNamesUnderTheMarkersAndComesBackAsBuilt) {
  Play(Returning());
  Run(2.5f);
  Press("MenuPanel/StartBtn");
  Run(1.5f);
  GameObject &track = Ui("StepPanel/ProgressBack"), &name = Ui("StepPanel/ProgressBack/Name");
  GameObject& markers = Ui("StepPanel/Progress");
  ASSERT_TRUE(name.activeInHierarchy());
  const auto bar = [&] {
    return std::vector<float>{track.localPosition().y, track.rect().sizeDelta.y, name.localPosition().y,
                              name.rect().sizeDelta.y, markers.localPosition().y};
  };
  const std::vector<float> built = bar();
  GameObject& marker = Ui("StepPanel/Progress/Step0");
  const float fontSize = name.GetComponent<Text>()->fontSize;
  for (int percent : {150, 125, 150}) {
    ASSERT_TRUE(comfort().SetTextPercent(percent));
    Run(0.2f);
    // The names' line (its font size high, round the box's middle) and their box, in the
    // step panel's units.
    const float middle = track.localPosition().y + name.localPosition().y;
    const float line = fontSize * Comfort::TextScale();
    const float markerBottom = markers.localPosition().y + marker.localPosition().y - marker.rect().sizeDelta.y / 2;
    EXPECT_LE(middle + line / 2, markerBottom + 0.5f) << percent << " %: the names touch the markers";
    EXPECT_GE(middle - name.rect().sizeDelta.y / 2, track.localPosition().y - track.rect().sizeDelta.y / 2 - 0.5f)
        << percent << " %: the names leave the bar";
  }
  ASSERT_TRUE(comfort().SetTextPercent(100));
  Run(0.2f);
  EXPECT_EQ(bar(), built);
}

struct MotionCase {
  const char* name;
  bool systemAsks;
  std::optional<int> stored;  // the preference before the start
  bool reduced;               // at the start
};

class MotionChoice : public ComfortSettings, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionChoice, FollowsTheSystemUntilThePlayerChooses) {
  const MotionCase& c = GetParam();
  SessionOptions options = Options();
  options.systemAsksReducedMotion = c.systemAsks;
  WriteSave(Returning());
  Boot(options, [&](Engine&) {
    PlayerPrefs::SetInt("newIn", 1);
    if (c.stored) PlayerPrefs::SetInt(Comfort::kReducedMotionKey, *c.stored);
    PlayerPrefs::SetInt(Comfort::kTextSizeKey, 130);  // none of ours: 100 %
  });
  ASSERT_TRUE(session().RunUntil([] { return CanvasOnClick::instence && CanvasOnClick::instence->started(); }, 10));
  EXPECT_EQ(Comfort::Reduced(), c.reduced);
  EXPECT_EQ(comfort().textPercent(), 100);
  OpenSettings();
  EXPECT_EQ(MotionMarkedOff(), !c.reduced);
  Press(kMotion);
  Run(0.2f);
  EXPECT_EQ(Comfort::Reduced(), !c.reduced);
  EXPECT_EQ(MotionMarkedOff(), c.reduced);
  EXPECT_EQ(PlayerPrefs::GetInt(Comfort::kReducedMotionKey, -1), c.reduced ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MotionChoice,
                         ::testing::Values(MotionCase{"SystemAsks", true, std::nullopt, true},
                                           MotionCase{"SystemAsksPlayerSaidNo", true, 0, false},
                                           MotionCase{"PlayerAsked", false, 1, true},
                                           MotionCase{"UnknownValueFollowsTheSystem", false, 7, false}),
                         CaseName());

// Escape presses a panel's way out: the settings' Close (also a tap beside the panel),
// and the leave question's "Keep cooking", which has nothing beside it to tap.
struct EscapeCase {
  const char* name;
  std::vector<const char*> presses;  // what opens the panel
  const char* panel;
};

class EscapeKey : public ComfortSettings, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeKey, ClosesThePanel) {
  const EscapeCase& c = GetParam();
  Play(Returning());
  Run(2.5f);
  for (const char* path : c.presses) {
    Press(path);
    Run(1.5f);
  }
  ASSERT_TRUE(Ui(c.panel).activeInHierarchy());
  const int loads = engine().scenes().loadsCompleted();
  Input& in = *engine().GetModule<Input>();
  in.QueueKey(Key::Escape, true);
  session().Step();
  in.QueueKey(Key::Escape, false);
  Run(0.5f);
  EXPECT_FALSE(Ui(c.panel).activeInHierarchy());
  EXPECT_EQ(engine().scenes().loadsCompleted(), loads) << "the order goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EscapeKey,
    ::testing::Values(EscapeCase{"Settings", {"MenuPanel/SetBtn"}, "SetPanel"},
                      EscapeCase{"LeaveQuestion", {"MenuPanel/StartBtn", "StepPanel/HomeBtn"}, "LeavePanel"}),
    CaseName());

}  // namespace
}  // namespace bistrova::testing_support
