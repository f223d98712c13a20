// Grading an order and what the settlement panel then shows: the stage faces, the payment
// and the emoji group of the grade, and the victory effects of a perfect order.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/particles.h"
#include "settle_support.h"

namespace bistrova::settle_testing {
namespace {

struct GradeRow {
  std::array<int, 3> scores;
  float sum;
  int grade;
};
constexpr GradeRow kGrades[] = {
    {{0, 0, 0}, 0.0f, 0}, {{0, 0, 1}, 0.3f, 0}, {{0, 0, 2}, 0.5f, 0}, {{0, 0, 3}, 1.0f, 1}, {{0, 1, 1}, 0.6f, 0},
    {{0, 1, 2}, 0.8f, 0}, {{0, 1, 3}, 1.3f, 1}, {{0, 2, 2}, 1.0f, 1}, {{0, 2, 3}, 1.5f, 2}, {{0, 3, 3}, 2.0f, 2},
    {{1, 1, 1}, 0.9f, 0}, {{1, 1, 2}, 1.1f, 1}, {{1, 1, 3}, 1.6f, 2}, {{1, 2, 2}, 1.3f, 1}, {{1, 2, 3}, 1.8f, 2},
    {{1, 3, 3}, 2.3f, 2}, {{2, 2, 2}, 1.5f, 2}, {{2, 2, 3}, 2.0f, 2}, {{2, 3, 3}, 2.5f, 2}, {{3, 3, 3}, 3.0f, 3},
};

// Every order of the three scores, each graded by a new HUD as every order is.
TEST_F(SettleTest, EveryScoreCombinationGradesAsTheTableInAnyOrder) {
  Start(Returning());
  for (const GradeRow& row : kGrades) {
    std::array<int, 3> scores = row.scores;
    do {
      SCOPED_TRACE(::testing::PrintToString(scores));
      Reload();
      record().eachPart.assign(scores.begin(), scores.end());
      hud().CountScore();
      EXPECT_NEAR(hud().num, row.sum, 1e-6f);
      EXPECT_EQ(record().count, row.grade);
      std::optional<GameData> saved = ReadSave();
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->count, row.grade);
    } while (std::next_permutation(scores.begin(), scores.end()));
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

struct PayCase {
  const char* name;
  std::vector<int> scores;
  float sum;
  int grade;
  int least, most;  // coins, inclusive
  int firstEmoji;
  bool victory;
};

class Payment : public SettleTest, public ::testing::WithParamInterface<PayCase> {};

// Eight settlements per grade, each in a new scene: the payment stays in its range and the
// panel shows it, the stage faces and the grade's five emoji where the placeholders are.
TEST_P(Payment, DrawsFromTheGradesRangeAndShowsItsEmojiGroup) {
  const PayCase& c = GetParam();
  Start(Returning());
  const char* faces[] = {"Settle/emoji_6", "Settle/emoji_5", "Settle/emoji_4", "Settle/emoji_1"};
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("settlement " + std::to_string(round));
    Reload();
    Serve(c.scores);
    EXPECT_NEAR(hud().num, c.sum, 1e-6f);
    EXPECT_EQ(record().count, c.grade);
    EXPECT_GE(hud().settleNum, c.least);
    EXPECT_LE(hud().settleNum, c.most);
    EXPECT_TRUE(Ui("Settle").activeSelf());
    EXPECT_TRUE(Ui("Coin").activeSelf());
    // Each button says what it pays: "Collect 183", "▶ 549".
    EXPECT_EQ(TextAt("Settle/noThanks/Amount"), std::to_string(hud().settleNum));
    EXPECT_EQ(TextAt("Settle/RewardBtn/CoinText"), std::to_string(3 * hud().settleNum));

    GameObject& stages = Ui("Settle/settleImage");
    for (int i = 0; i < 3; ++i) {
      const SpritePtr& sprite = stages.GetChild(i)->GetChild(0)->GetComponent<Image>()->sprite;
      ASSERT_TRUE(sprite) << "stage " << i;
      EXPECT_EQ(sprite->name, faces[c.scores[static_cast<size_t>(i)]]) << "stage " << i;
    }

    GameObject& area = *hud().emojiUi;
    ASSERT_EQ(area.childCount(), 10);
    for (int i = 0; i < 5; ++i) {
      const GameObject& spot = *area.GetChild(i);
      const GameObject& copy = *area.GetChild(5 + i);
      EXPECT_EQ(copy.name, "Emoji" + std::to_string(c.firstEmoji + i) + "(Clone)");
      EXPECT_LT(Distance(copy.localPosition(), spot.localPosition()), 1e-4f);
      EXPECT_LT(Distance(copy.localScale(), spot.localScale()), 1e-4f);
      EXPECT_LT(Distance(copy.localEulerAngles(), spot.localEulerAngles()), 1e-3f);
    }

    GameObject& effect = *GameManager::gmInstence->allModel->Find("winEffect");
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(effect.GetChild(i)->GetComponent<ParticleSystem>()->playCount(), c.victory ? 1 : 0) << "burst " << i;
    const std::vector<std::string> clips = Clips(EffectPlays());
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "winClip"), c.victory ? 1 : 0);
  }
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Grades, Payment,
                         ::testing::Values(PayCase{"PerfectOrder", {3, 3, 3}, 3.0f, 3, 140, 199, 0, true},
                                           PayCase{"GoodOrder", {0, 2, 3}, 1.5f, 2, 90, 139, 5, false},
                                           PayCase{"FairOrder", {1, 1, 2}, 1.1f, 1, 60, 99, 5, false},
                                           PayCase{"ThreeOnesArePoor", {1, 1, 1}, 0.9f, 0, 10, 59, 10, false}),
                         CaseName());

// A score the record should never hold weighs nothing and leaves its stage without a face.
TEST_F(SettleTest, ScoresOutsideTheScaleWeighNothingAndShowNoFace) {
  Start(Returning());
  Serve({3, 7, -1});
  EXPECT_NEAR(hud().num, 1.0f, 1e-6f);
  EXPECT_EQ(record().count, 1);
  GameObject& stages = Ui("Settle/settleImage");
  const SpritePtr& first = stages.GetChild(0)->GetChild(0)->GetComponent<Image>()->sprite;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "Settle/emoji_1");
  for (int i = 1; i < 3; ++i) EXPECT_FALSE(stages.GetChild(i)->GetChild(0)->GetComponent<Image>()->sprite) << i;
  EXPECT_GE(hud().settleNum, 60);
  EXPECT_LE(hud().settleNum, 99);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

}  // namespace
}  // namespace bistrova::settle_testing
