// What a screen reader is given of the real game: every element's name in the game's
// language, and a whole order played by pressing the reader's elements alone. Those presses
// go through the focus ring and are heard by the input's listeners, so a recording of the
// events played again into a fresh session settles the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/reader_feed.h"
#include "core/game_data.h"
#include "order/game_manager.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/object.h"
#include "platform/ui/focus_ring.h"
#include "support/game_session_test.h"

namespace bistrova::testing_support {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Language {
  const char* name;
  const char* locale;
  const char* start;  // the Start button's text
};
constexpr Language kLanguages[] = {
    {"English", "en_US", "Start"}, {"Chinese", "zh_CN", "开始"}, {"Arabic", "ar_EG", "ابدأ"}};

class ReaderFeedTest : public GameSessionTest {
 protected:
  ReaderFeed feed_;
  int frame_ = 0;
  std::function<void(int frame)> beforeFrame_;

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (beforeFrame_) beforeFrame_(frame_);
      engine().Step(kFrame);
      ++frame_;
    }
  }
  bool Until(const std::function<bool()>& done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void MainScreen(const char* locale, const char* folder = "") {
    SessionOptions o = Options();
    o.locale = locale;
    o.dataDir = data() / folder;
    o.seed = 7;
    Boot(o);
    frame_ = 0;
    ASSERT_TRUE(Until([] {
      const GameObject* start = GameObject::FindByName("MenuUI/MenuPanel/StartBtn");
      return start && start->activeInHierarchy();
    }));
    Frames(240);  // the entrance settles
  }
  std::vector<std::string> Names() {
    feed_.Refresh(engine());
    std::vector<std::string> names;
    for (const ReaderElement& e : feed_.elements()) names.push_back(e.name);
    return names;
  }
  // The id of the first element whose name `wanted` accepts, or 0.
  int Find(const std::function<bool(const std::string&)>& wanted) {
    feed_.Refresh(engine());
    for (const ReaderElement& e : feed_.elements())
      if (wanted(e.name)) return e.id;
    return 0;
  }
  int Named(const std::string& name) {
    return Find([&](const std::string& n) { return n == name; });
  }
  // Waits for the element, presses it, and lets the ring's finger finish.
  bool Press(const std::string& name, float seconds = 10) {
    int id = 0;
    if (!Until([&] { return (id = Named(name)) != 0; }, seconds)) return false;
    if (!feed_.Press(engine(), id)) return false;
    Frames(2);
    return Until([&] { return !engine().GetModule<FocusRing>()->busy(); }, 3);
  }
  std::string Say(const char* key) { return Localization::Get().Translate(key); }
  // Why PlayOrder stopped, with what the reader had then.
  std::string stopped_;
  std::string Stop(const std::string& why) {
    stopped_ = why + "; the reader has:";
    for (const std::string& n : Names()) stopped_ += " | " + n;
    return "";
  }

  // Plays the first order from Start to settlement through the reader's elements alone;
  // returns its line ("" if it stopped).
  std::string PlayOrder() {
    if (!Press(Say("start"))) return Stop("no Start");
    GameManager* gm = nullptr;
    if (!Until(
            [&] {
              gm = GameManager::gmInstence.get();
              return gm && gm->gameData && gm->plate && gm->plateChildNum > 0 &&
                     gm->plate->childCount() >= gm->gameData->plateNum;
            },
            20))
      return Stop("no dishes");
    GameData& data = *gm->gameData;
    const int slot = data.orderCount, coins = data.coinNum;
    std::vector<std::string> foods;
    for (int i = 0; i < data.plateNum; ++i) {
      // "Dish 1: Apple": the ingredient it asks for is in its name.
      const std::string dish = Say("reader_dish") + " " + std::to_string(i + 1) + Say("reader_colon");
      int id = 0;
      if (!Until([&] { return (id = Find([&](const std::string& n) { return n.starts_with(dish); })) != 0; }))
        return Stop("no dish " + std::to_string(i + 1));
      std::string name;
      for (const ReaderElement& e : feed_.elements())
        if (e.id == id) name = e.name;
      const std::string food = name.substr(dish.size());
      foods.push_back(food);
      if (!Press(food) || !Press(name)) return Stop("stage one: " + food + " onto " + name);
      Frames(30);
    }
    // Stage two: each piece onto the bread.
    if (!Until([&] { return Named(Say("reader_bread")) != 0; }, 20)) return Stop("no bread");
    Frames(120);
    for (const std::string& food : foods)
      if (!Press(food) || !Press(Say("reader_bread"))) return Stop("stage two: " + food);
    // Stage three, then settlement.
    if (!Press(Say("step_cut"), 20)) return Stop("no cut");
    Frames(30);
    const std::string collect = Say("collect");
    int id = 0;
    if (!Until([&] { return (id = Find([&](const std::string& n) { return n.starts_with(collect); })) != 0; }, 20))
      return Stop("no collect");
    Frames(300);
    const int grade = data.count;
    id = Find([&](const std::string& n) { return n.starts_with(collect); });
    if (!id || !feed_.Press(engine(), id)) return Stop("collect gone");
    if (!Until([&] { return data.orderCount != slot || data.levelNum != 1; })) return Stop("not settled");
    return "order 1: day " + std::to_string(data.levelNum) + " slot " + std::to_string(data.orderCount) + " grade " +
           std::to_string(grade) + " paid " + std::to_string(data.coinNum - coins) + " coins " +
           std::to_string(data.coinNum);
  }
};

TEST_F(ReaderFeedTest, EveryElementOfTheMainScreenHasANameInEachLanguage) {
  for (const Language& l : kLanguages) {
    MainScreen(l.locale, l.locale);
    const std::vector<std::string> names = Names();
    std::string line;
    for (const std::string& n : names) line += (line.empty() ? "" : " | ") + n;
    std::cout << l.name << ": " << line << "\n";
    ASSERT_GE(names.size(), 3u) << l.name;
    for (const std::string& n : names) {
      EXPECT_FALSE(n.empty()) << l.name;
      EXPECT_EQ(n.find('/'), std::string::npos) << l.name << ": a path for a name: " << n;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), l.start), names.end()) << l.name << ": " << line;
  }
}

TEST_F(ReaderFeedTest, NewsSaysTheOrderTheStageAndTheGrade) {
  MainScreen("en_US");
  std::vector<std::string> news;
  beforeFrame_ = [&](int) {
    for (std::string& line : feed_.TakeNews(engine())) news.push_back(std::move(line));
  };
  Frames(2);
  ASSERT_FALSE(news.empty());
  EXPECT_EQ(news.front(), "Order: Apple, Avocado");  // the first day's order
  ASSERT_FALSE(PlayOrder().empty()) << stopped_;
  std::string all;
  for (const std::string& n : news) all += n + "\n";
  for (const char* said : {"Place\n", "Stack\n", "Cut\n", "Apple: picked up\n", "Order complete: "})
    EXPECT_NE(all.find(said), std::string::npos) << said << " not in:\n" << all;
}

// The reader's presses are heard input: the same events, queued at the same frames into a
// fresh session with the same seed (the ring's own touches, made in a frame, are applied in
// the next), settle the same order with the same coins.
TEST_F(ReaderFeedTest, AWholeOrderPlayedThroughTheReaderAloneReplaysTheSame) {
  MainScreen("en_US");
  std::vector<std::pair<int, InputEvent>> heard;
  engine().GetModule<Input>()->AddListener([&](const InputEvent& e) {
    heard.emplace_back(frame_, e);
    return true;
  });
  // Following the reader's focus shows the ring there and presses nothing.
  ASSERT_TRUE(feed_.Focus(engine(), Named(Say("build"))));
  Frames(2);
  const FocusRing& ring = *engine().GetModule<FocusRing>();
  ASSERT_TRUE(ring.shown() && ring.focused());
  EXPECT_EQ(ring.focused()->name, "Build");
  EXPECT_TRUE(heard.empty());
  const std::string played = PlayOrder();
  std::cout << "reader: " << played << "\n";
  ASSERT_FALSE(played.empty()) << stopped_;
  EXPECT_NE(played.find(" grade "), std::string::npos);
  // The settlement's advert button says what it does, not only the figure it pays.
  const std::string watch = Say("watch_ad") + " · ";
  EXPECT_TRUE(Until([&] { return Find([&](const std::string& n) { return n.rfind(watch, 0) == 0; }) != 0; }, 5))
      << Stop("no advert button by its name") << stopped_;
  ASSERT_FALSE(heard.empty());
  const int frames = frame_;
  const GameData playedData = *GameManager::gmInstence->gameData;

  MainScreen("en_US", "replayed");
  size_t next = 0;
  beforeFrame_ = [&](int frame) {
    for (; next < heard.size() && heard[next].first < frame; ++next)
      engine().GetModule<Input>()->QueueUnheard(heard[next].second);
  };
  Frames(frames + 60);
  const GameData& replayed = *GameManager::gmInstence->gameData;
  EXPECT_EQ(replayed.coinNum, playedData.coinNum);
  EXPECT_EQ(replayed.orderCount, playedData.orderCount);
  EXPECT_EQ(replayed.levelNum, playedData.levelNum);
}

}  // namespace
}  // namespace bistrova::testing_support
