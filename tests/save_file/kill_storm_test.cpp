// Kills a process that saves in a tight loop at random moments, many times over, and checks
// that the save file and the preference store always hold the last or the next record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>

#include "core/base_utils.h"
#include "core/save_format.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "support/save_test_support.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;

struct WriterOutput {
  int start = -1;  // -1: killed before it said anything
  int last = -1;   // last number printed, -1 if none
};

WriterOutput ParseOutput(const std::string& out) {
  WriterOutput run;
  std::istringstream lines(out);
  std::string word;
  while (lines >> word) {
    if (word == "start") {
      lines >> run.start;
    } else {
      run.last = std::stoi(word);
    }
  }
  return run;
}

// Starts the writer, kills it after delay (or lets it finish when delay is negative) and
// returns what it printed.
std::string RunWriter(const fs::path& data, std::chrono::microseconds delay, const char* rounds = nullptr) {
  const std::string tool = std::string(BISTROVA_TEST_TOOLS_DIR) + "/save_kill_writer";
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ::execl(tool.c_str(), tool.c_str(), data.c_str(), rounds, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  if (delay.count() >= 0) {
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
  }
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (delay.count() < 0)
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  else  // anything but our kill is a crash or a missing tool
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  return out;
}

int CountNamed(const fs::path& dir, const std::string& part) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().find(part) != std::string::npos) ++n;
  return n;
}

TEST(KillStorm, SaveAndPrefsSurviveKillsAtAnyMoment) {
  testing_support::TempDataDir dir;
  const fs::path data = dir.data();
  const fs::path saveFolder = data / "game_SaveData";
  int rounds = 300;
  if (const char* env = std::getenv("BISTROVA_KILL_ROUNDS")) rounds = std::atoi(env);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  // Kills spread from before the writer's first save to a few saves into its loop.
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) RunWriter(data, std::chrono::microseconds(-1), "0");
  const auto startUs =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 3;
  std::uniform_int_distribution<long> delayUs(0, startUs + 20000);

  int saved = 0;  // coinNum known to be on disk before this round
  int pref = 0;   // "round" known to be on disk before this round
  int progressed = 0;
  int midWrite = 0;  // kills that caught a write half-done
  int bothGenerations = 0, onlyPrevious = 0;
  for (int r = 0; r < rounds; ++r) {
    SCOPED_TRACE("round " + std::to_string(r));
    const WriterOutput run = ParseOutput(RunWriter(data, std::chrono::microseconds(delayUs(rng))));
    if (run.start >= 0) {
      ASSERT_EQ(run.start, saved + 1);
    }
    const int p = run.last >= 0 ? run.last : saved;

    // What the next start reads (ReadSaveBytes and ReadStore clear no temporaries), and the
    // generations on disk: the newest and the previous one always one save apart.
    GameData record;
    const std::optional<std::string> bytes = BaseUtils::ReadSaveBytes();
    if (!bytes) {
      ASSERT_EQ(p, 0) << "save file missing after records were written";
    } else {
      const auto result = save_format::Read(*bytes, record);
      ASSERT_TRUE(result.ok) << result.error;
      ASSERT_TRUE(record.coinNum == p || record.coinNum == p + 1)
          << "coinNum " << record.coinNum << ", last printed " << p;
      ASSERT_EQ(record.lastTime, std::string("t").append(std::to_string(record.coinNum)));
    }
    const fs::path newest = saveFolder / "Bistrova.text";
    if (fs::exists(files::PreviousOf(newest))) {
      GameData previous;
      ASSERT_TRUE(save_format::Read(testing_support::Slurp(files::PreviousOf(newest)), previous).ok);
      if (fs::exists(newest)) {
        ASSERT_EQ(previous.coinNum, record.coinNum - 1) << "the previous generation is not the one before";
        ++bothGenerations;
      } else {
        ++onlyPrevious;  // killed between the renames: the previous is the latest
      }
    }

    int round = 0;
    if (const auto values = Prefs::ReadStore(data / "prefs.json")) {
      const auto it = values->find("round");
      ASSERT_NE(it, values->end());
      round = std::get<int>(it->second);
    } else {
      ASSERT_FALSE(fs::exists(data / "prefs.json")) << "preference file does not parse";
    }
    if (run.last >= 0) {
      ASSERT_TRUE(round == p || round == p + 1) << "round " << round << ", last printed " << p;
    } else {
      ASSERT_TRUE(round == pref || round == saved + 1) << "round " << round;
    }
    ASSERT_LE(round, record.coinNum);

    // A killed write leaves at most its own temporaries (file and digest); the next start
    // clears them.
    const int temps = CountNamed(saveFolder, ".tmp-") + CountNamed(data, ".tmp-");
    ASSERT_LE(temps, 2);
    if (temps) ++midWrite;
    ASSERT_EQ(CountNamed(saveFolder, ".bad-") + CountNamed(data, ".bad-"), 0);

    if (record.coinNum > saved) ++progressed;
    saved = record.coinNum;
    pref = round;
  }
  EXPECT_GT(saved, 0) << "no kill came after a save";

  // A clean start after the storm leaves nothing behind but the two files.
  const WriterOutput last = ParseOutput(RunWriter(data, std::chrono::microseconds(-1), "0"));
  EXPECT_EQ(last.start, saved + 1);
  EXPECT_EQ(CountNamed(saveFolder, ".tmp-") + CountNamed(data, ".tmp-"), 0);
  std::printf(
      "kill storm: %d kills, %d after new records, %d inside a write, last record %d; newest and previous "
      "generation one save apart %d times, only the previous (killed between renames) %d times\n",
      rounds, progressed, midWrite, saved, bothGenerations, onlyPrevious);
}

}  // namespace
}  // namespace bistrova
