// Reduced motion changes what the player sees, never the game: the bot plays the same
// orders with it on and off (it may go sooner, as things stop moving sooner), while the
// main screen's entrance no longer overshoots.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/autoplay.h"
#include "hud/canvas_on_click.h"
#include "platform/comfort.h"
#include "support/boot_support.h"

namespace bistrova::testing_support {
namespace {

struct Played {
  std::vector<std::string> lines;  // each order's line
  float mostRequestScale = 0;      // the order card's largest scale as it pops in
};

class ReducedMotion : public BootTest {
 public:
  Played Play(bool systemAsks) {
    std::filesystem::remove_all(data());
    SessionOptions options = Options();
    options.seed = 11;
    options.systemAsksReducedMotion = systemAsks;
    Boot(options);
    Played run;
    AutoplayOptions bot;
    bot.orders = 3;
    bot.seed = 5;
    bot.mistakeChance = 1.0;  // wrong pieces put down and taken off: the dishes shake
    bot.report = [&](const std::string& line) { run.lines.push_back(line); };
    Autoplay player(bot);
    while (!player.done() && !player.stuck() && engine().time() < 400) {
      player.Tick(engine());
      session().Step();
      if (CanvasOnClick* hud = CanvasOnClick::instence.get())
        if (GameObject* card = hud->gameObject()->Find("MenuPanel/Request"))
          run.mostRequestScale = std::max(run.mostRequestScale, card->localScale().x);
    }
    EXPECT_TRUE(player.done()) << (player.stuck() ? player.stuckStep() : "out of time");
    EXPECT_EQ(Comfort::Reduced(), systemAsks);
    EXPECT_EQ(engine().callbackErrors(), 0);
    session().Quit();
    return run;
  }
};

TEST_F(ReducedMotion, PlaysTheSameOrders) {
  const Played full = Play(false);
  const Played reduced = Play(true);
  ASSERT_EQ(full.lines.size(), 3u);
  EXPECT_EQ(reduced.lines, full.lines);
  EXPECT_GT(full.mostRequestScale, 1.01f) << "the order card pops in past its size";
  EXPECT_LE(reduced.mostRequestScale, 1.0001f) << "under reduced motion nothing overshoots";
}

}  // namespace
}  // namespace bistrova::testing_support
