// The game as a process: odd things at the save or preference path, two copies on one data
// folder, SIGTERM and SIGINT, and a clock past 2262. Each case runs the real binary.
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "upgrades/date_stamp.h"
#include "support/boot_support.h"
#include "lifecycle/game_process.h"
#include "platform/wall_clock.h"

namespace bistrova::testing_support {
namespace {

using namespace std::chrono_literals;
using testing_process::GameProcess;
using testing_process::WaitFor;

class GameBinary : public BootTest {
 public:
  fs::path root() const { return data().parent_path(); }
  std::vector<std::string> Headless(std::vector<std::string> more) const {
    std::vector<std::string> args{BISTROVA_BINARY, "--headless", "--data-dir", data().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  fs::path prefsFile() const { return data() / "prefs.json"; }

  // Entries of the folder whose names hold text.
  static std::vector<std::string> Named(const fs::path& dir, const std::string& text) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.path().filename().string().find(text) != std::string::npos) names.push_back(e.path().filename());
    return names;
  }
  std::optional<WallClock::Instant> SavedStamp() const {
    std::optional<GameData> saved = ReadSave();
    if (!saved) return std::nullopt;
    return datestamp::Parse(saved->lastTime);
  }
};

// ---------------------------------------------------------------- odd files

struct OddFile {
  const char* name;
  bool atPrefs;  // else at the save path
  std::function<void(const fs::path&)> make;
};

void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

void MakeFifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }
void MakeZeroLink(const fs::path& p) { fs::create_symlink("/dev/zero", p); }
void MakeFolder(const fs::path& p) { fs::create_directories(p / "inside"); }
void MakeHuge(const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(3 << 20, '{'); }

class OddFileAtThePath : public GameBinary, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddFileAtThePath, GivesOneErrorLineIsMovedAsideAndTheGamePlaysOn) {
  const OddFile& c = GetParam();
  const fs::path target = c.atPrefs ? prefsFile() : saveFile();
  fs::create_directories(target.parent_path());
  c.make(target);

  GameProcess game(Headless({"--seconds", "5"}), root() / "game.err");
  // A hang or a read without end would run into the guard.
  ASSERT_EQ(game.Wait(20s), 0) << game.Stderr();
  const std::vector<std::string> errors = game.StderrLines("[error]");
  ASSERT_EQ(errors.size(), 1u) << game.Stderr();
  EXPECT_NE(errors[0].find(target.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("moved aside"), std::string::npos) << errors[0];
  EXPECT_EQ(Named(target.parent_path(), target.filename().string() + ".bad-").size(), 1u);
  // The game went on with defaults and wrote a fresh file in its place.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
  ASSERT_TRUE(ReadSave().has_value());
  EXPECT_EQ(ReadSave()->levelNum, 1);
}

INSTANTIATE_TEST_SUITE_P(Odd, OddFileAtThePath,
                         ::testing::Values(OddFile{"SaveFifo", false, MakeFifo},
                                           OddFile{"SaveDevZero", false, MakeZeroLink},
                                           OddFile{"SaveFolder", false, MakeFolder},
                                           OddFile{"SaveHuge", false, MakeHuge}, OddFile{"PrefsFifo", true, MakeFifo},
                                           OddFile{"PrefsDevZero", true, MakeZeroLink},
                                           OddFile{"PrefsFolder", true, MakeFolder}),
                         CaseName{});

// ---------------------------------------------------------------- one game per folder

TEST_F(GameBinary, ASecondCopyOnTheSameFolderExitsAndTheFirstLosesNoSave) {
  GameProcess first(Headless({"--autoplay", "40", "--seed", "1"}), root() / "first.err");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(saveFile()); })) << first.Stderr();
  ASSERT_TRUE(first.Running());
  GameProcess second(Headless({"--autoplay", "40", "--seed", "2"}), root() / "second.err");
  EXPECT_EQ(second.Wait(), 4);
  const std::vector<std::string> said = second.StderrLines();
  ASSERT_EQ(said.size(), 1u) << second.Stderr();
  EXPECT_NE(said[0].find("in use"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find(data().string()), std::string::npos) << said[0];
  EXPECT_TRUE(first.Running()) << "the second copy ended before the first was done";

  // Generous: under the sanitizers on a loaded machine forty orders take a while.
  ASSERT_EQ(first.Wait(240s), 0) << first.Stderr();
  EXPECT_EQ(first.StderrLines("存档失败").size(), 0u);
  EXPECT_EQ(first.StderrLines("cannot write").size(), 0u);
  // What the first copy held at its last order is what the save file holds.
  std::smatch last;
  const std::string out = first.Stdout();
  const std::regex line(R"(order 40: .* coins (\d+))");
  ASSERT_TRUE(std::regex_search(out, last, line)) << out;
  ASSERT_TRUE(ReadSave().has_value());
  EXPECT_EQ(ReadSave()->coinNum, std::stoi(last[1]));

  // Once the first has gone, the folder is free again.
  GameProcess third(Headless({"--seconds", "1"}), root() / "third.err");
  EXPECT_EQ(third.Wait(), 0) << third.Stderr();
}

// ---------------------------------------------------------------- signals

struct QuitSignal {
  const char* name;
  int signal;
  bool window;
};

void PrintTo(const QuitSignal& c, std::ostream* os) { *os << c.name; }

class QuitBySignal : public GameBinary, public ::testing::WithParamInterface<QuitSignal> {};

TEST_P(QuitBySignal, SavesOnTheWayOutAndEnds) {
  const QuitSignal& c = GetParam();
  const fs::path pidFile = root() / "game.pid";
  std::vector<std::string> args = Headless({"--seconds", "100000000"});
  if (c.window) {
    if (!fs::exists(BISTROVA_WITH_XVFB)) GTEST_SKIP() << "no scripts/with-xvfb";
    // The shell reports the game's own pid, so the signal reaches the game, not the wrapper.
    args = {"/bin/bash",
            BISTROVA_WITH_XVFB,
            "/bin/sh",
            "-c",
            "\"$0\" --data-dir \"$1\" --seconds 100000000 & echo $! > \"$2\"; wait $!",
            BISTROVA_BINARY,
            data().string(),
            pidFile.string()};
  }
  // The GL driver and the desktop bus keep allocations for the life of the process; leak
  // reports from them say nothing about our code.
  std::vector<std::string> env;
  if (c.window) env.push_back("ASAN_OPTIONS=detect_leaks=0");
  GameProcess game(args, root() / "game.err", env);
  ASSERT_TRUE(WaitFor([&] { return SavedStamp().has_value(); }, 60s)) << game.Stderr();
  const WallClock::Instant before = *SavedStamp();
  std::this_thread::sleep_for(50ms);
  if (c.window) {
    std::string pid;
    ASSERT_TRUE(WaitFor([&] { return std::getline(std::ifstream(pidFile) >> std::ws, pid) && !pid.empty(); }));
    ASSERT_EQ(::kill(std::stoi(pid), c.signal), 0);
  } else {
    game.Signal(c.signal);
  }
  ASSERT_EQ(game.Wait(30s), 0) << game.Stderr();
  // The quit step stamped the moment of quitting.
  ASSERT_TRUE(SavedStamp().has_value());
  EXPECT_GT(*SavedStamp(), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitBySignal,
                         ::testing::Values(QuitSignal{"HeadlessTerm", SIGTERM, false},
                                           QuitSignal{"HeadlessInt", SIGINT, false},
                                           QuitSignal{"WindowTerm", SIGTERM, true}),
                         CaseName{});

// ---------------------------------------------------------------- the clock

TEST_F(GameBinary, AClockPast2262IsStampedAsItIs) {
  const char* faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
  if (!fs::exists(faketime)) GTEST_SKIP() << "libfaketime is not installed";
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  if (const char* more = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + more;
  GameProcess game(Headless({"--seconds", "5"}), root() / "game.err",
                   {std::string("LD_PRELOAD=") + faketime, "FAKETIME=@2262-05-01 00:00:00", "TZ=UTC", asan});
  ASSERT_EQ(game.Wait(), 0) << game.Stderr();
  std::optional<WallClock::Instant> stamp = SavedStamp();
  ASSERT_TRUE(stamp.has_value());
  const auto may2262 = std::chrono::time_point_cast<WallClock::Ticks>(
      std::chrono::sys_days{std::chrono::year{2262} / std::chrono::May / 1});
  EXPECT_GE(*stamp, may2262);
  EXPECT_LT(*stamp, may2262 + 1h);
}

// ---------------------------------------------------------------- command line

TEST_F(GameBinary, AFlagIsNeverTakenForAValue) {
  GameProcess game({BISTROVA_BINARY, "--headless", "--data-dir", "--log", "--seconds", "1"}, root() / "game.err");
  EXPECT_EQ(game.Wait(), 2);
  EXPECT_EQ(game.StderrLines().size(), 1u) << game.Stderr();
  EXPECT_FALSE(fs::exists(root() / "--log"));
}

}  // namespace
}  // namespace bistrova::testing_support
