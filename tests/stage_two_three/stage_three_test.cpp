// Stage three in the real game scene: the knife slider moves one way only, Next scores how
// far it got, its end cuts with full marks and serving follows by itself.
#include <string>
#include <vector>

#include "hud/sound_manager.h"
#include "platform/audio.h"
#include "platform/particles.h"
#include "stage_two_three/stage_support.h"

namespace bistrova::testing_support {
namespace {

class StageThree : public StageTest {
 public:
  // Both dishes folded: the top slice lands and the knife panel opens.
  void ToTheKnife() {
    OrderOnTheBoard({FoodsType::tomato, FoodsType::cheese});
    Fold(0);
    Fold(1);
    ToStageThree();
    ASSERT_TRUE(CameraAt(2));
    ASSERT_EQ(Ui("StepPanel/Next").localScale(), Vec3::One()) << "the knife panel shows Next";
  }
  std::vector<std::string> Sounds() {
    std::vector<std::string> clips;
    auto* audio = engine().GetModule<AudioModule>()->recording();
    for (const AudioCall& call : audio->Plays(SoundManager::SoundInhere->_audioSource->voice()))
      clips.push_back(call.clip);
    return clips;
  }
  int Count(const std::vector<std::string>& clips, const std::string& clip) {
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
  }
};

struct KnifeCase {
  const char* name;
  std::vector<float> pushes;
  float shows;
  int score;
};

class KnifeThenNext : public StageThree, public ::testing::WithParamInterface<KnifeCase> {};

TEST_P(KnifeThenNext, TheKnifeGoesOneWayAndNextScoresHowFarItGot) {
  const KnifeCase& c = GetParam();
  ToTheKnife();
  if (!c.pushes.empty()) Knife(c.pushes);
  EXPECT_NEAR(slider().value(), c.shows, 0.004f);
  TapNext();
  EXPECT_EQ(scores()[2], c.score);
  EXPECT_EQ(ReadSave()->eachPart[2], c.score);
  EXPECT_TRUE(chop().isCut());
  EXPECT_FALSE(Ui("CutPanel").activeSelf()) << "serving starts at once";
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stage, KnifeThenNext,
                         ::testing::Values(KnifeCase{"Untouched", {}, 0.0f, 0},
                                           KnifeCase{"PushedBelowTheStartMark", {0.05f}, 0.1f, 1},
                                           KnifeCase{"ForwardThenBack", {0.6f, 0.3f}, 0.6f, 1},
                                           KnifeCase{"Forward", {0.4f}, 0.4f, 2},
                                           KnifeCase{"JustPastTheStartMark", {0.15f}, 0.15f, 2}),
                         CaseName());

TEST_F(StageThree, TheEndCutsWithFullMarksAndServingFollowsWithoutATap) {
  ToTheKnife();
  double cutAt = -1;
  Knife({1.2f}, [&] {
    if (cutAt < 0 && chop().isCut()) cutAt = engine().time();
  });
  ASSERT_GE(cutAt, 0);
  EXPECT_EQ(slider().value(), 1.0f);
  EXPECT_EQ(scores()[2], 3);
  EXPECT_EQ(ReadSave()->eachPart[2], 3);
  EXPECT_EQ(cut().blowParticle->playCount(), 1);
  EXPECT_EQ(Count(Sounds(), "cutFood"), 1);
  EXPECT_TRUE(Ui("StepPanel/Progress").GetChild(2)->activeSelf());

  // The halves part on the board, then serving opens 1.5 s after the cut.
  session().RunFor(0.55f);
  for (int h = 0; h < 2; ++h)
    EXPECT_NEAR(
        Distance(chop().cutModel->GetChild(h)->localPosition(), chop().sandwichAngle->GetChild(h)->localPosition()), 0,
        1e-5f)
        << "half " << h;
  ASSERT_TRUE(session().RunUntil([&] { return !Ui("CutPanel").activeSelf(); }, 2));
  EXPECT_NEAR(engine().time() - cutAt, 1.5, 0.02);
  EXPECT_FALSE(Set("ChopPart").activeSelf());
  EXPECT_TRUE(Set("SettlePallet").activeSelf());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// The knife stays usable until serving opens; stage three still closes only once, and
// Next, which leaves with the cut, closes nothing more.
TEST_F(StageThree, AfterTheEndNeitherTheKnifeNorNextClosesTheStageAgain) {
  LogCapture log;
  ToTheKnife();
  Knife({1.2f});
  const double cutAt = engine().time();
  Knife({0.5f, 1.2f});
  EXPECT_EQ(slider().value(), 1.0f) << "the knife stays at the end";
  EXPECT_EQ(cut().blowParticle->playCount(), 1);
  EXPECT_EQ(Count(Sounds(), "cutFood"), 1);
  TapNext();
  EXPECT_EQ(scores()[2], 3) << "the full score stands";
  EXPECT_EQ(CanvasOnClick::instence->steps, 2);
  ASSERT_TRUE(session().RunUntil([&] { return !Ui("CutPanel").activeSelf(); }, 2));
  EXPECT_NEAR(engine().time() - cutAt, 1.5, 0.1) << "serving comes when the cut has been shown";
  session().RunFor(5);
  EXPECT_EQ(log.Count("结算"), 1) << "served once";
  EXPECT_EQ(scores()[2], 3);
  // The halves end on the serving board, not pulled back up by a late second serving.
  for (int h = 0; h < 2; ++h)
    EXPECT_NEAR(
        Distance(chop().cutModel->GetChild(h)->localPosition(), chop().sandwichAngle->GetChild(4 + h)->localPosition()),
        0, 1e-5f)
        << "half " << h;
  EXPECT_EQ(engine().callbackErrors(), 0);
}

TEST_F(StageThree, TheFirstOrderShowsThePointerUntilTheKnifeMoves) {
  BeginOrder(2, 1, /*firstDay=*/true);
  ASSERT_TRUE(director().isFirstDay);
  StartCooking();
  FillAndHandOver({FoodsType::apple, FoodsType::avocado});
  GameObject& finger = Ui("finger");
  EXPECT_TRUE(finger.activeSelf()) << "stage two shows how to fold";
  session().RunFor(2.0f);
  EXPECT_FALSE(finger.activeSelf());
  Fold(0);
  Fold(1);
  ASSERT_TRUE(session().RunUntil([this] { return PartThreeSlider::instence && cut().started(); }, 3));
  EXPECT_TRUE(finger.activeSelf()) << "stage three shows how to cut";
  Knife({0.3f});
  EXPECT_FALSE(finger.activeSelf());
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::testing_support
