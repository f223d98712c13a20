// Dragging ingredients out of the list onto the dishes: what a dish takes, what flies back,
// the right and wrong marks, taking a wrong one off again, and paging the list.
#include "stage_one_support.h"

namespace bistrova::testing_support {
namespace {

using StageOne = StageOneTest;

TEST_F(StageOne, TheModelFollowsTheFingerAndLandsOnTheDishUnderIt) {
  PlayOrderOf(3);
  for (int dish : {0, 2}) {
    SCOPED_TRACE("dish " + std::to_string(dish));
    const Vec2 target = DishPoint(dish);
    GameObject* model = DragOutTo(Asked(dish), target);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, std::string(FoodsTypeName(Asked(dish))) + "(Clone)");
    // Held just above the dishes, under the finger (give or take where the drag began).
    EXPECT_LT((ScreenOf(*model) - target).Length(), 40.0f);
    EXPECT_GT(model->position().y, Dish(dish).position().y);
    LetGo();
    ASSERT_TRUE(session().RunUntil([&] { return Placed(dish) == model; }, 0.2f));
    EXPECT_LT(Distance(model->localPosition(), {0, 0.001f, 0}), 1e-5f);
    EXPECT_FALSE(HeldModel(*model));
  }
  EXPECT_EQ(Dish(1).childCount(), 3);
  EXPECT_FALSE(gm().isUp);
  EXPECT_FALSE(gm().isTrigger);
}

TEST_F(StageOne, LetGoWhereNoDishTakesItTheModelFliesBackAndIsGoneHalfASecondLater) {
  PlayOrderOf(2);
  ASSERT_TRUE(Place(NotAsked(), 0));
  RunFor(1.0f);
  struct Case {
    const char* name;
    std::function<Vec2()> where;
  };
  const Case cases[] = {{"empty floor",
                         [] {
                           return Vec2{100, 1000};
                         }},
                        {"a dish already filled", [this] { return DishPoint(0); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* first = Placed(0);
    Ref<GameObject> model = DragOutTo(Asked(1), c.where());
    ASSERT_TRUE(model);
    LogCapture log;
    LetGo();
    EXPECT_EQ(log.Count("isUpTrue"), 1);
    const double released = engine().time();
    EXPECT_FALSE(HeldModel(*model));
    RunUntilTime(released + 0.45);
    ASSERT_TRUE(model);
    EXPECT_LT((ScreenOf(*model) - dragStart()).Length(), 15.0f) << "back where the drag began";
    RunUntilTime(released + 0.5 + kFrame);
    EXPECT_FALSE(model);
    EXPECT_EQ(Holder().childCount(), 0);
    EXPECT_EQ(Placed(0), first);
    EXPECT_EQ(Dish(0).childCount(), 4);
    EXPECT_EQ(Dish(1).childCount(), 3);
    EXPECT_FALSE(gm().isUp);
  }
}

TEST_F(StageOne, ARightIngredientShowsTheTickAWrongOneTheCross) {
  PlayOrderOf(2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Label(i).GetChild(0)->GetComponent<Image>()->sprite->name,
              "Foodicon/plateFood/" + std::string(FoodsTypeName(Asked(i))));
  const AudioClipPtr right = sounds().correctClip, wrong = sounds().warnClip;
  ForgetSave();
  ASSERT_TRUE(Place(Asked(0), 0));
  EXPECT_TRUE(std::filesystem::exists(saveFile())) << "saved at the placement";
  ForgetSave();
  ASSERT_TRUE(Place(NotAsked(), 1));
  EXPECT_TRUE(std::filesystem::exists(saveFile())) << "saved at the placement";

  struct Expect {
    bool isRight, tick, cross;
    long rightSounds, wrongSounds;
    int blows;
  };
  const Expect want[] = {{true, true, false, 1, 1, 1}, {false, false, true, 1, 1, 0}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("dish " + std::to_string(i));
    EXPECT_EQ(Basket(i).isRight, want[i].isRight);
    EXPECT_EQ(Mark(i, "Currect"), want[i].tick);
    EXPECT_EQ(Mark(i, "Wrong"), want[i].cross);
    EXPECT_EQ(Played(*Dish(i).FindChild("blow")), want[i].blows);
    // The dish is closed; its label's icon fades out over the right ingredient and stays
    // in sight over a wrong one.
    EXPECT_FALSE(Dish(i).GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(Dish(i).GetComponent<Rigidbody>());
    EXPECT_EQ(Label(i).GetChild(0)->GetComponent<Image>()->color.a, want[i].isRight ? 0.0f : 1.0f);
  }
  EXPECT_EQ(Plays(right), 1);
  EXPECT_EQ(Plays(wrong), 1);
  // The pop settles back to full size.
  RunFor(1.6f);
  for (int i = 0; i < 2; ++i) EXPECT_LT(Distance(Placed(i)->localScale(), Vec3::One()), 1e-4f);
}

// A wrong ingredient shakes its dish once and leaves the request as a small badge; the
// badge grows back when the ingredient comes off.
TEST_F(StageOne, AWrongIngredientShakesTheDishOnceAndKeepsItsRequestInSight) {
  PlayOrderOf(2);
  const Vec3 rest = Dish(1).localPosition(), other = Dish(0).localPosition();
  GameObject& icon = *Label(1).GetChild(0);
  ASSERT_TRUE(Place(NotAsked(), 1));
  float widest = 0;
  for (double until = engine().time() + 0.5; engine().time() < until;) {
    session().Step();
    widest = std::max(widest, std::fabs(Dish(1).localPosition().x - rest.x));
  }
  EXPECT_GT(widest, 0.01f);
  EXPECT_LT(Distance(Dish(1).localPosition(), rest), 1e-6f) << "back at rest";
  EXPECT_LT(Distance(Dish(0).localPosition(), other), 1e-6f) << "the other dish stays";
  EXPECT_EQ(icon.GetComponent<Image>()->color.a, 1.0f);
  EXPECT_NEAR(icon.localScale().x, 0.5f, 1e-4f);
  EXPECT_GT(Distance(icon.localPosition(), Vec3{}), 20.0f) << "in the label's corner";

  Tap(engine(), DishPoint(1));
  RunFor(0.4f);
  EXPECT_EQ(Dish(1).childCount(), 3);
  EXPECT_NEAR(icon.localScale().x, 1.0f, 1e-4f);
  EXPECT_LT(Distance(icon.localPosition(), Vec3{}), 1e-4f);
}

// The whole dish takes the tap that takes a wrong ingredient off: its middle, the
// ingredient on it, and the cross at the label's corner.
TEST_F(StageOne, ATapAnywhereOnTheDishTakesTheWrongIngredientOff) {
  PlayOrderOf(4);
  struct Case {
    const char* name;
    std::function<Vec2()> where;
  };
  const Case cases[] = {
      {"the dish's middle", [this] { return DishPoint(1); }},
      {"the ingredient",
       [this] {
         return ScreenOf(*Placed(1)) + Vec2{0, 6};
       }},
      {"the cross", [this] { return ScreenOf(*Label(1).FindChild("Wrong")->FindChild("Badge")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Place(NotAsked(), 1));
    ASSERT_TRUE(Place(NotAsked(), 3)) << "the dish in front of it takes one too";
    RunFor(0.6f);
    Tap(engine(), c.where());
    RunFor(0.4f);
    EXPECT_EQ(Dish(1).childCount(), 3);
    EXPECT_EQ(Dish(3).childCount(), 4) << "only the dish tapped gives its ingredient up";
    Tap(engine(), DishPoint(3));
    RunFor(0.4f);
    ASSERT_EQ(Dish(3).childCount(), 3);
  }
}

TEST_F(StageOne, TheCrossTakesAWrongIngredientOffAndTheDishTakesAnotherOne) {
  PlayOrderOf(3);
  ASSERT_TRUE(Place(NotAsked(), 1));
  Ref<GameObject> wrong = Placed(1);
  GameObject& cross = *Label(1).FindChild("Wrong");
  const long removals = Plays(sounds().destroyClip);

  Tap(engine(), ScreenOf(cross));
  EXPECT_EQ(Plays(sounds().destroyClip), removals + 1);
  EXPECT_FALSE(cross.activeSelf());
  EXPECT_EQ(Played(*Dish(1).GetChild(2)), 1);
  RunFor(0.25f);
  ASSERT_TRUE(wrong);
  EXPECT_LT(wrong->localScale().x, 0.25f);
  RunFor(0.1f);
  EXPECT_FALSE(wrong);
  EXPECT_EQ(Dish(1).childCount(), 3);
  EXPECT_EQ(Label(1).GetChild(0)->GetComponent<Image>()->color, Color::White());
  EXPECT_FALSE(Basket(1).isRight) << "a removal keeps the judgement";

  // Open again: the right one goes on.
  ASSERT_TRUE(Dish(1).GetComponent<Rigidbody>());
  EXPECT_TRUE(Dish(1).GetComponent<CapsuleCollider>()->enabled());
  ASSERT_TRUE(Place(Asked(1), 1));
  EXPECT_TRUE(Basket(1).isRight);
  EXPECT_TRUE(Mark(1, "Currect"));
  EXPECT_FALSE(Mark(1, "Wrong"));
}

TEST_F(StageOne, ADishLeftInTheFrameOfTheReleaseDoesNotStrandTheModel) {
  PlayOrderOf(2);
  // Frames of 10 ms: a physics step every other frame, so the release can come in a
  // frame without one, right after the frame the model left the dish.
  ScriptedPointer finger(engine(), 0, 0.01f);
  int steps = 0;
  struct Counter : Behaviour {
    int* n = nullptr;
    void FixedUpdate() override { ++*n; }
  };
  GameObject* probe = GameObject::Create("Probe");
  probe->AddComponent<Counter>()->n = &steps;

  const Vec2 from = UiPoint(Entry(Asked(0))), over = DishPoint(0), away{100, 1000};
  finger.Press(from);
  for (int i = 1; i <= 30; ++i) finger.MoveTo(from + (over - from) * (static_cast<float>(i) / 30.0f));
  for (int i = 0; i < 6; ++i) finger.MoveTo(over);
  ASSERT_TRUE(gm().isTrigger) << "over the dish";
  // Line up: the next frame has a physics step (it still sees the model over the dish),
  // the one after has none.
  int before = steps;
  finger.MoveTo(over);
  if (steps != before) finger.MoveTo(over);
  before = steps;
  finger.MoveTo(away);
  ASSERT_EQ(steps, before + 1);
  before = steps;
  finger.Release();
  ASSERT_EQ(steps, before) << "a release without a physics step";

  engine().RunFor(1.0f, 0.01f);
  EXPECT_EQ(Holder().childCount(), 0) << "the model went back";
  EXPECT_EQ(Dish(0).childCount(), 3);
  EXPECT_FALSE(gm().isUp);
  // The next drag is held until it is let go.
  GameObject* next = DragOutTo(Asked(0), DishPoint(0));
  ASSERT_NE(next, nullptr);
  RunFor(0.2f);
  EXPECT_EQ(Dish(0).childCount(), 3);
  EXPECT_TRUE(HeldModel(*next));
  LetGo();
  EXPECT_TRUE(session().RunUntil([&] { return Placed(0) == next; }, 0.2f));
}

TEST_F(StageOne, LetGoJustAfterSlidingFromOneDishOntoAnotherTheOtherTakesIt) {
  PlayOrderOf(3);
  // Frames of one physics step each: the step that sees the model leave dish 2 and
  // reach dish 1 is the one right before the release.
  ScriptedPointer finger(engine(), 0, Engine::kFixedDeltaTime);
  const Vec2 from = UiPoint(Entry(Asked(1))), over = DishPoint(2);
  finger.Press(from);
  for (int i = 1; i <= 20; ++i) finger.MoveTo(from + (over - from) * (static_cast<float>(i) / 20.0f));
  for (int i = 0; i < 3; ++i) finger.MoveTo(over);
  ASSERT_TRUE(gm().isTrigger) << "over dish 2";
  finger.MoveTo(DishPoint(1));
  finger.Release();
  ASSERT_TRUE(session().RunUntil([&] { return Dish(1).childCount() == 4; }, 0.2f));
  EXPECT_EQ(Placed(1)->GetComponent<FoodType>()->foodType, Asked(1));
  EXPECT_EQ(Dish(2).childCount(), 3);
  EXPECT_EQ(Holder().childCount(), 0);
}

TEST_F(StageOne, TheListHasThreePagesAndThePagingWrapsBothWays) {
  PlayOrderOf(2);
  GameObject& viewport = *Canvas().Find("Image/FoodList/Viewport");
  ASSERT_EQ(viewport.childCount(), 3);
  const long points = Plays(sounds().pointClip);
  struct Step {
    const char* arrow;
    int page;
  };
  const Step steps[] = {
      {"Image/Right", 1}, {"Image/Right", 2}, {"Image/Right", 0}, {"Image/Left", 2}, {"Image/Left", 1}};
  int taps = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.arrow) + " to page " + std::to_string(s.page));
    Press(*Canvas().Find(s.arrow));
    ++taps;
    EXPECT_EQ(Paging().pageNum, s.page);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(viewport.GetChild(p)->activeSelf(), p == s.page) << "page " << p;
  }
  EXPECT_EQ(Plays(sounds().pointClip), points + taps);
  // An entry of the page shown drags out its own ingredient.
  GameObject* model = DragOutTo(FoodsType::strawberry, {100, 1000});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetComponent<FoodType>()->foodType, FoodsType::strawberry);
  LetGo();
}

}  // namespace
}  // namespace bistrova::testing_support
