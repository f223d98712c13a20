// From the cut to the hand-over in the real game scene: every layer splits into its two
// halves, the halves are presented and settle on the serving board, the customer reacts
// to the grade and takes the sandwich; interstitials after the cut from day 3 on.
#include <string>
#include <vector>

#include "order/anima_controller.h"
#include "platform/animator.h"
#include "stage_two_three/stage_support.h"

namespace bistrova::testing_support {
namespace {

float Gap(const GameObject& half, const GameObject& pose) {
  return Distance(half.localPosition(), pose.localPosition()) +
         Quat::Angle(half.localRotation(), pose.localRotation()) * 1e-3f;
}

TEST_F(StageTest, EveryLayerSplitsIntoItsTwoHalves) {
  OrderOnTheBoard({FoodsType::cheese, FoodsType::sauce2, FoodsType::egg});
  for (int i = 0; i < 3; ++i) Fold(i);
  ToStageThree();
  // Bottom slice, three fillings, top slice.
  ASSERT_EQ(board().childCount(), 5);
  std::vector<Ref<GameObject>> left, right;
  std::vector<Vec3> leftAt, rightAt;
  for (int i = 0; i < board().childCount(); ++i) {
    GameObject& layer = *board().GetChild(i);
    ASSERT_EQ(layer.childCount(), 2) << layer.name;
    left.emplace_back(layer.GetChild(0));
    right.emplace_back(layer.GetChild(1));
    leftAt.push_back(layer.GetChild(0)->position());
    rightAt.push_back(layer.GetChild(1)->position());
  }
  Knife({1.2f});
  GameObject& holders = *chop().cutModel;
  ASSERT_EQ(chop().cutPartOne.size(), left.size());
  for (size_t i = 0; i < left.size(); ++i) {
    SCOPED_TRACE("layer " + std::to_string(i));
    EXPECT_EQ(board().GetChild(static_cast<int>(i))->childCount(), 0);
    EXPECT_EQ(chop().cutPartOne[i].get(), left[i].get());
    EXPECT_EQ(chop().cutPartTwo[i].get(), right[i].get());
    EXPECT_EQ(left[i]->parent(), holders.GetChild(0));
    EXPECT_EQ(right[i]->parent(), holders.GetChild(1));
  }
  EXPECT_EQ(holders.GetChild(0)->childCount(), 5);
  EXPECT_EQ(holders.GetChild(1)->childCount(), 5);
  // Where they were at the cut: the holders had not moved yet.
  chop().cutModel->GetChild(0)->SetLocalPosition({});
  chop().cutModel->GetChild(0)->SetLocalRotation(Quat::Identity());
  chop().cutModel->GetChild(1)->SetLocalPosition({});
  chop().cutModel->GetChild(1)->SetLocalRotation(Quat::Identity());
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_NEAR(Distance(left[i]->position(), leftAt[i]), 0, 1e-4f) << "layer " << i;
    EXPECT_NEAR(Distance(right[i]->position(), rightAt[i]), 0, 1e-4f) << "layer " << i;
  }
}

TEST_F(StageTest, ServingPresentsTheHalvesThenTheCustomerReactsAndTakesTheSandwich) {
  LogCapture log;
  OrderOnTheBoard({FoodsType::tomato, FoodsType::cheese});
  Fold(0);
  Fold(1);
  ToStageThree();
  Knife({1.2f});
  ASSERT_TRUE(session().RunUntil([&] { return !Ui("CutPanel").activeSelf(); }, 2));
  GameObject& half0 = *chop().cutModel->GetChild(0);
  GameObject& half1 = *chop().cutModel->GetChild(1);
  GameObject& poses = *chop().sandwichAngle;
  EXPECT_FALSE(Ui("StepPanel").activeSelf());

  // Presented first, then settled on the board with a bounce.
  session().RunFor(0.5f);
  EXPECT_LT(Gap(half0, *poses.GetChild(2)), 2e-3f);
  EXPECT_LT(Gap(half1, *poses.GetChild(3)), 2e-3f);
  GameObject& front = *director().customer->GetChild(0);
  Animator& reaction = *front.GetComponent<Animator>();
  EXPECT_EQ(reaction.GetInteger("stateNum"), 88) << "still waiting";
  ASSERT_TRUE(session().RunUntil([&] { return reaction.GetInteger("stateNum") != 88; }, 1.1f));
  EXPECT_LT(Gap(half0, *poses.GetChild(4)), 1e-4f);
  EXPECT_LT(Gap(half1, *poses.GetChild(5)), 1e-4f);

  // The grade is taken and saved before the customer reacts to it.
  const int grade = director().gameData->count;
  EXPECT_EQ(reaction.GetInteger("stateNum"), grade);
  EXPECT_EQ(ReadSave()->count, grade);
  auto& faces = *front.GetComponent<AnimaController>();
  for (int g = 0; g < static_cast<int>(faces.emotion.size()); ++g)
    EXPECT_EQ(faces.emotion[g]->activeSelf(), g == grade);
  EXPECT_EQ(director().pallet->parent(), chop().cutModel.get()) << "the serving board goes with the sandwich";
  EXPECT_FALSE(Ui("Settle").activeSelf());
  session().RunFor(0.85f);
  EXPECT_TRUE(CameraAt(10));

  // When the reaction has played, the settlement opens and he takes the sandwich.
  ASSERT_TRUE(session().RunUntil([&] { return Ui("Settle").activeSelf(); }, 5));
  EXPECT_EQ(log.Count("动画结束"), 1);
  EXPECT_EQ(chop().cutModel->parent(), &front);
  session().RunFor(1.0f);
  GameObject& hands = station(8);
  EXPECT_NEAR(Distance(chop().cutModel->localPosition(), hands.localPosition()), 0, 1e-4f);
  EXPECT_LT(Quat::Angle(chop().cutModel->localRotation(), hands.localRotation()), 0.05f);
  EXPECT_EQ(log.Count("结算"), 1);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

// The cut asks for an interstitial when a draw from 0 to 4 comes up 3 or 4, from day 3 on.
class Interstitials : public StageTest, public ::testing::WithParamInterface<int> {};

TEST_P(Interstitials, FollowTheCutTwoInFiveFromDayThree) {
  const int day = GetParam();
  LogCapture log;
  GameData saved = GameData::Packaged();
  saved.orderCount = 1;
  saved.levelNum = day;
  WriteSave(saved);
  // Through the loading scene, which sets up the ad networks.
  Boot(Options(), [](Engine& e) { e.prefs().SetInt("newIn", 1); });
  RunToGame();
  int lucky = 0, asked = 0;
  constexpr int kOrders = 24;
  for (int order = 0; order < kOrders; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    if (order > 0) {
      Ref<GameManager> last = GameManager::gmInstence;
      engine().scenes().LoadScene("Game");
      ASSERT_TRUE(session().RunUntil([&] { return !last && InGame(); }, 5));
    }
    StartCooking();
    FillAndHandOver(std::vector<FoodsType>(static_cast<size_t>(director().gameData->plateNum), FoodsType::tomato));
    for (int i = 0; i < director().plate->childCount(); ++i) Fold(i);
    ToStageThree();
    // The draw the cut is about to make.
    Random probe = engine().random();
    const bool draw = probe.Range(0, 5) > 2;
    const int before = log.Count("谷歌插页广告");
    TapNext();
    ASSERT_TRUE(chop().isCut());
    const bool shown = log.Count("谷歌插页广告") > before;
    EXPECT_EQ(shown, draw && day > 2);
    // A shown advert covers the game until its close button comes and is pressed.
    if (GameObject::FindByName("AdOverlay")) {
      ASSERT_TRUE(session().RunUntil([] { return GameObject::FindByName("AdOverlay/Close") != nullptr; }, 10));
      Tap(*GameObject::FindByName("AdOverlay/Close"));
      ASSERT_FALSE(GameObject::FindByName("AdOverlay"));
    }
    lucky += draw;
    asked += shown;
  }
  // Both outcomes of the draw came up, in about the expected share.
  EXPECT_GT(lucky, kOrders / 5);
  EXPECT_LT(lucky, kOrders * 3 / 5);
  EXPECT_EQ(asked, day > 2 ? lucky : 0);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stage, Interstitials, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return "Day" + std::to_string(p.param); });

}  // namespace
}  // namespace bistrova::testing_support
