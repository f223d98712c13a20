// A preference writer is SIGKILLed at random moments, over and over; every kill must leave a
// readable store holding what was last confirmed (or the one write after it).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform_io/io_test_util.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;
using testing_io::NamesIn;
using testing_io::ScratchDir;
using testing_io::TempsIn;

struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child Start(const fs::path& tool, const fs::path& dir) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::execl(tool.c_str(), tool.c_str(), dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// Appends what the child prints to buf: up to its first whole line, or until it is gone.
void ReadInto(int fd, std::string& buf, bool untilFirstLine) {
  char chunk[4096];
  while (!(untilFirstLine && buf.find('\n') != std::string::npos)) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buf.append(chunk, static_cast<size_t>(n));
  }
}

// Whole lines only: a line cut by the kill was never confirmed.
std::vector<std::string> WholeLines(const std::string& buf) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t nl; (nl = buf.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(buf.substr(from, nl - from));
  return lines;
}

int Rounds() {
  const char* env = std::getenv("BISTROVA_KILL_ROUNDS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 200;
}

std::string ExpectedText(int counter) { return "v" + std::to_string(counter); }

TEST(PrefsKill, EveryKillLeavesTheLastOrNextValue) {
  const fs::path tool = fs::path(BISTROVA_TEST_TOOLS_DIR) / "prefs_kill_writer";
  ASSERT_TRUE(fs::exists(tool)) << tool;
  ScratchDir scratch;
  const fs::path& dir = scratch.path();
  const fs::path file = dir / "prefs.json";
  const int rounds = Rounds();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);

  Random rng(20240611);
  int stored = 0;
  std::string storedText;
  int kills = 0, killedBeforeReady = 0, ahead = 0, lost = 0, maxTemps = 0;
  for (int round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    Child child = Start(tool, dir);
    ASSERT_GT(child.pid, 0);
    std::string out;
    // Mostly kill while it writes; now and then while it is still starting up.
    if (rng.Range(0, 8) == 0) {
      killedBeforeReady++;
      std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 3000)));
    } else {
      ReadInto(child.out, out, true);
      std::this_thread::sleep_for(std::chrono::microseconds(rng.Range(0, 25000)));
    }
    ::kill(child.pid, SIGKILL);
    ReadInto(child.out, out, false);
    ::close(child.out);
    const std::vector<std::string> lines = WholeLines(out);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status " << status;
    ++kills;

    int confirmed = stored;
    if (!lines.empty()) {
      ASSERT_EQ(lines[0], "ready " + std::to_string(stored));  // it read back the last value
      if (lines.size() > 1) confirmed = std::stoi(lines.back());
    }
    // Read as the next start reads it: a kill between a write's two renames leaves only
    // the previous generation, which is the latest then.
    Prefs::Map values;
    if (fs::exists(file) || fs::exists(files::PreviousOf(file))) {
      auto parsed = Prefs::ReadStore(file);
      ASSERT_TRUE(parsed) << "store unreadable after a kill";
      values = *parsed;
    }
    const int* counter = values.count("counter") ? std::get_if<int>(&values["counter"]) : nullptr;
    const std::string* text = values.count("text") ? std::get_if<std::string>(&values["text"]) : nullptr;
    const int c = counter ? *counter : 0;
    const std::string t = text ? *text : "";
    if (c < confirmed) lost += confirmed - c;
    if (c == confirmed + 1) ++ahead;
    EXPECT_TRUE(c == confirmed || c == confirmed + 1) << "counter " << c << ", confirmed " << confirmed;
    // "text" follows "counter": at most one set behind, and untouched until this run's first set.
    if (c == stored) {
      EXPECT_EQ(t, storedText);
    } else {
      const std::string behind = c - 1 > stored ? ExpectedText(c - 1) : storedText;
      EXPECT_TRUE(t == ExpectedText(c) || t == behind) << "counter " << c << ", text " << t;
    }
    // Only the one write in flight may leave temporaries (its file and its digest's); the
    // next start removes them.
    const int temps = static_cast<int>(TempsIn(dir).size());
    maxTemps = std::max(maxTemps, temps);
    EXPECT_LE(temps, 2);
    EXPECT_TRUE(NamesIn(dir, ".bad-").empty());
    stored = c;
    storedText = t;
    if (::testing::Test::HasFailure()) break;
  }
  Prefs after(file);
  EXPECT_EQ(after.GetInt("counter", -1), stored);
  EXPECT_TRUE(TempsIn(dir).empty());
  EXPECT_GE(kills, std::min(rounds, 20));
  std::cout << "kills: " << kills << " (" << killedBeforeReady << " during start-up), last counter " << stored
            << ", one set ahead of the printout: " << ahead << ", values lost: " << lost
            << ", most temporaries seen: " << maxTemps << "\n";
}

}  // namespace
}  // namespace bistrova
