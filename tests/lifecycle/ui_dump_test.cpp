// The interface dump as a tool runs it: the game binary, headless, on a virtual screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "lifecycle/game_process.h"
#include "support/scratch_dir.h"

namespace bistrova::testing_support {
namespace {

using testing_process::GameProcess;

// Runs the game to its end and gives its exit code. A run that is killed after 120 seconds or ends
// by a signal gives nullopt, which equals no code, so the callers' comparisons fail. Its stderr
// stays in stderr.txt in the scratch folder.
std::optional<int> RunGame(const ScratchDir& dir, std::vector<std::string> args) {
  // The program path has to come first, since GameProcess executes args[0].
  args.insert(args.begin(),
              {BISTROVA_BINARY, "--headless", "--data-dir", (dir.path() / "data").string(), "--seed", "3"});
  GameProcess game(args, dir.path() / "stderr.txt");
  return game.Wait(std::chrono::seconds{120});
}

TEST(UiDumpProcess, WritesWhatTakesAPressOnceTheMomentStands) {
  ScratchDir dir;
  const auto file = dir.path() / "main.json";
  ASSERT_EQ(
      RunGame(dir, {"--window", "540x960", "--lang", "en_US", "--screenshot-at", "main", "--ui-dump", file.string()}),
      0);
  std::ifstream in(file);
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["moment"], "main");
  EXPECT_EQ(dump["window"], nlohmann::json::array({540, 960}));
  const auto& banner = dump["banner"];
  // A rect is x, y, width, height, so top plus height must reach the window's lower edge at 960.
  EXPECT_NEAR(banner[1].get<double>() + banner[3].get<double>(), 960, 0.02) << "the strip at the bottom";
  // Without this flag an empty element list would pass, as the checks in the loop would never run.
  bool start = false;
  for (const auto& e : dump["elements"]) {
    const auto& r = e["rect"];
    // The smaller side counts: a 200 by 60 button would fail.
    EXPECT_GE(std::min(r[2].get<double>(), r[3].get<double>()), 72 - 0.5) << e["path"];  // 48 dp at 1.5 px a dp
    if (e["path"] == "MenuUI/MenuPanel/StartBtn") {
      start = true;
      EXPECT_EQ(e["text"], "Start");
      EXPECT_EQ(e["enabled"], true);
      EXPECT_FALSE(e.contains("backdrop"));
    }
  }
  EXPECT_TRUE(start) << dump.dump();
}

TEST(UiDumpProcess, AMomentThatNeverComesWritesNothingAndSaysSo) {
  ScratchDir dir;
  const auto file = dir.path() / "build.json";
  // One second ends the run before the build moment is reached, which must give exit code 1 rather
  // than a quiet 0.
  EXPECT_EQ(RunGame(dir, {"--seconds", "1", "--screenshot-at", "build", "--ui-dump", file.string()}), 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  std::ifstream err(dir.path() / "stderr.txt");
  const std::string text{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("never came"), std::string::npos) << text;
}

}  // namespace
}  // namespace bistrova::testing_support
