// A run recorded in the window, its touches coming in as SDL finger events through the
// window's own input feed, plays again headless to the same order lines and files.
#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/runner/autoplay.h"
#include "app/runner/game_session.h"
#include "app/runner/replay/recorder.h"
#include "app/window/window_app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "replay/replay_support.h"
#include "window/window_support.h"

namespace bistrova::testing_support {
namespace {

using namespace std::chrono_literals;

TEST_F(BinaryTest, ARunRecordedInTheWindowThroughItsTouchFeedReplaysHeadlessToTheSameBytes) {
  BISTROVA_NEED_DISPLAY();
  Log::SetStderr(false);
  const fs::path played = root() / "played", replayed = root() / "replayed", file = root() / "window.bsr";
  std::vector<std::string> lines;
  {
    SessionOptions so;
    so.dataDir = played;
    so.seed = 21;
    so.locale = "en_US";
    so.screenWidth = 540;
    so.screenHeight = 960;
    std::string error;
    std::unique_ptr<replay::Recorder> recorder =
        replay::Recorder::Open(file, replay::Recorder::HeaderFor(so), true, &error);
    ASSERT_TRUE(recorder) << error;
    GameSession session(so);
    Engine& engine = session.engine();
    // The bot's finger becomes SDL finger events, which the window reads like a touch screen's
    // before its next frame; only what comes through the feed reaches the game (and the file).
    bool botTurn = false;
    engine.GetModule<Input>()->AddListener([&](const InputEvent& e) {
      if (!botTurn) return true;
      SDL_Event s{};
      s.type = e.phase == TouchPhase::Began   ? SDL_FINGERDOWN
               : e.phase == TouchPhase::Moved ? SDL_FINGERMOTION
                                              : SDL_FINGERUP;
      s.tfinger.touchId = 7;
      s.tfinger.fingerId = 1000 + e.id;
      s.tfinger.x = e.position.x / static_cast<float>(engine.screenWidth());
      s.tfinger.y = 1.0f - e.position.y / static_cast<float>(engine.screenHeight());
      SDL_PushEvent(&s);
      return false;
    });
    recorder->Attach(engine);
    AutoplayOptions botOptions;
    // Two orders, the second on the scene the first one's settlement loads: the window runs
    // on the wall clock, about twenty seconds an order.
    botOptions.orders = 2;
    botOptions.seed = 21;
    botOptions.report = [&](const std::string& line) { lines.push_back(line); };
    Autoplay bot(botOptions);
    WindowOptions window;
    window.size = std::pair{540, 960};
    window.seconds = 150;
    const WindowResult result = RunWindow(engine, window, [&](float dt) {
      session.Step(recorder->Frame(dt));
      if (bot.done() || bot.stuck()) return session.Quit();
      // After the frame, so its events are in the window's queue when it next looks: the bot
      // sees the frame it answers, as it does when it queues straight into the input.
      botTurn = true;
      bot.Tick(engine);
      botTurn = false;
    });
    recorder->Finish();
    ASSERT_EQ(result, WindowResult::Ok);
    ASSERT_TRUE(bot.done()) << bot.stuckStep();
  }
  ASSERT_EQ(lines.size(), 2u);

  const Ran again = Run({"--headless", "--data-dir", replayed.string(), "--replay", file.string()});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, lines[0] + "\n" + lines[1] + "\n");
  EXPECT_EQ(Slurp(Save(replayed)), Slurp(Save(played)));
  EXPECT_EQ(Slurp(PrefsFile(replayed)), Slurp(PrefsFile(played)));
}

}  // namespace
}  // namespace bistrova::testing_support
