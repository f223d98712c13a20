// Recorded runs of the real binary played again: the same order lines, save and
// preference bytes; a kill mid-recording; the files a replay refuses; where it writes.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/runner/replay/replay_file.h"
#include "replay/replay_support.h"

namespace bistrova::testing_support {
namespace {

using namespace std::chrono_literals;

// Names each test after its case. It is a template so that the different case structs here can
// share it; all it needs is a name field, which must hold only characters that are valid in a test
// name.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

struct RecordedRun {
  const char* name;
  // Added after the fixed arguments of the recording run. The test reads the first one to tell
  // whether the run plays orders, so --autoplay has to lead where it is used.
  std::vector<std::string> args;
  bool fromProgress;  // starts on the progress of an earlier run
  // Set for the recording process only. The replay runs without it, so the choice it makes has to
  // come from the file.
  std::vector<std::string> env;
};

// GoogleTest finds this by the argument's type and prints the name in failures instead of the
// struct's bytes.
void PrintTo(const RecordedRun& c, std::ostream* os) { *os << c.name; }

class RecordedRunReplays : public BinaryTest, public ::testing::WithParamInterface<RecordedRun> {};

// Records a run in one folder, replays it into another, then compares output and files byte for
// byte. The replay is given no seed, language or advert options, so anything that shaped the first
// run has to be in the recording.
TEST_P(RecordedRunReplays, ToTheSameOrderLinesSaveAndPreferenceBytes) {
  const RecordedRun& c = GetParam();
  const fs::path played = root() / "played", replayed = root() / "replayed", file = root() / "run.bsr";
  if (c.fromProgress) {
    // Only the recording's folder gets this earlier progress. The replay starts in a different
    // one, so its starting save and preferences can come only from the file.
    const Ran first = Run({"--headless", "--data-dir", played.string(), "--seed", "3", "--autoplay", "3"});
    ASSERT_EQ(first.code, 0) << first.err;
  }
  std::vector<std::string> args{"--headless", "--data-dir", played.string(), "--record", file.string()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  // GameProcess takes the whole command line, so the program's path goes in front of everything
  // else. Run, used for the other starts, is given the options alone.
  args.insert(args.begin(), BISTROVA_BINARY);
  testing_process::GameProcess game(args, root() / "record.err", c.env);
  ASSERT_EQ(game.Wait(120s), 0) << game.Stderr();
  // Read after the process has ended, so the text holds every line it printed.
  const std::string lines = game.Stdout();

  const Ran again = Run({"--headless", "--data-dir", replayed.string(), "--replay", file.string()});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out, lines);
  EXPECT_EQ(Slurp(Save(replayed)), Slurp(Save(played)));
  EXPECT_EQ(Slurp(PrefsFile(replayed)), Slurp(PrefsFile(played)));
  // Equal outputs would also match if both were empty, so runs that play orders must show a fourth
  // one. Each such case therefore asks for at least four; the idle case is left out.
  if (c.args[0] == std::string("--autoplay")) {
    EXPECT_NE(lines.find("order 4:"), std::string::npos) << lines;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RecordedRunReplays,
    ::testing::Values(RecordedRun{"TenOrdersOnAFreshFolder", {"--autoplay", "10", "--seed", "7"}, false, {}},
                      RecordedRun{"FromEarlierProgressWithFlakyAdvertsInArabic",
                                  {"--autoplay", "5", "--seed", "9", "--ads", "flaky", "--lang", "ar_EG"},
                                  true,
                                  {}},
                      RecordedRun{"OnPangleChosenByTheEnvironment",
                                  {"--autoplay", "4", "--seed", "5"},
                                  false,
                                  {"BISTROVA_AD_NETWORK=pangle"}},
                      RecordedRun{"IdleUntilItsSecondsRunOut", {"--seconds", "40", "--seed", "2"}, true, {}}),
    CaseName());

// The system's motion default is the recorded run's, whatever the replaying system asks for
// (the browser's page adds --reduced-motion on its own).
struct MotionCase {
  const char* name;
  bool recordedAsking, replayingAsking;
  const char* motion;  // what the replay's log says it plays with
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class MotionDefaultReplays : public BinaryTest, public ::testing::WithParamInterface<MotionCase> {};

// The two runs are started with opposite motion requests. The verbose log shows which one the
// replay followed, and the bytes show that the game came out the same.
TEST_P(MotionDefaultReplays, AsRecordedToTheSameBytes) {
  const MotionCase& c = GetParam();
  const fs::path played = root() / "played", replayed = root() / "replayed", file = root() / "run.bsr";
  std::vector<std::string> record{"--headless", "--data-dir", played.string(), "--seed",     "5",
                                  "--autoplay", "4",          "--record",      file.string()};
  if (c.recordedAsking) record.push_back("--reduced-motion");
  const Ran first = Run(record);
  ASSERT_EQ(first.code, 0) << first.err;
  std::vector<std::string> replay{"--headless", "--data-dir",  replayed.string(),
                                  "--replay",   file.string(), "--verbose"};
  if (c.replayingAsking) replay.push_back("--reduced-motion");
  const Ran again = Run(replay);
  ASSERT_EQ(again.code, 0) << again.err;
  // --verbose writes to the error stream, so this test looks for one phrase there instead of
  // expecting it to be empty.
  EXPECT_NE(again.err.find(std::string("comfort: text 100 %, ") + c.motion), std::string::npos) << again.err;
  EXPECT_EQ(again.out, first.out);
  EXPECT_NE(first.out.find("order 4:"), std::string::npos) << first.out;
  EXPECT_EQ(Slurp(Save(replayed)), Slurp(Save(played)));
  EXPECT_EQ(Slurp(PrefsFile(replayed)), Slurp(PrefsFile(played)));
}

// In both cases the two sides disagree, once in each direction, so a replay that followed its own
// system's request would fail both.
INSTANTIATE_TEST_SUITE_P(Systems, MotionDefaultReplays,
                         ::testing::Values(MotionCase{"RecordedAskingForLessMotion", true, false, "reduced motion"},
                                           MotionCase{"RecordedAskingForNone", false, true, "full motion"}),
                         CaseName());

// The replay of a cut recording still succeeds with exit code 0, but prints one line saying where
// the recording stops.
TEST_F(BinaryTest, ARecordingKilledMidRunPlaysUpToTheKillAndSaysSo) {
  const fs::path played = root() / "played", replayed = root() / "replayed", file = root() / "killed.bsr";
  // 400 orders are far more than the test waits for, so the run is meant to be still going when
  // the signal arrives.
  testing_process::GameProcess game({BISTROVA_BINARY, "--headless", "--data-dir", played.string(), "--seed", "4",
                                     "--autoplay", "400", "--record", file.string()},
                                    root() / "killed.err");
  // Killed outright once a few orders are in the file: no quit step, no end record.
  ASSERT_TRUE(testing_process::WaitFor([&] { return game.Stdout().find("order 3:") != std::string::npos; }, 60s));
  // SIGKILL cannot be caught, so the process gets no chance to finish the file. Waiting for its
  // end before reading the output makes the text final.
  game.Signal(SIGKILL);
  game.Wait();
  const std::string recorded = game.Stdout();

  const Ran again = Run({"--headless", "--data-dir", replayed.string(), "--replay", file.string()});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_NE(again.err.find("is cut short after frame"), std::string::npos) << again.err;
  EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;
  // What reached the file plays; the last second before the kill may not have.
  ASSERT_NE(again.out.find("order 3:"), std::string::npos) << again.out;
  // The replay may stop earlier than the killed run did, so its output is compared with the start
  // of the recorded one. An extra or different line fails.
  EXPECT_EQ(recorded.substr(0, again.out.size()), again.out);
  EXPECT_TRUE(Slurp(Save(replayed)).has_value());
}

// ---------------------------------------------------------------- refused files

struct BadReplay {
  const char* name;
  // Gets the bytes of a good recording and returns the bad ones. Cases that build their own file
  // ignore the argument.
  std::function<std::string(const std::string& good)> make;
  const char* says;
};

void PrintTo(const BadReplay& c, std::ostream* os) { *os << c.name; }

// Changes one bit and keeps the length, so the file is damaged without being cut. The position
// must lie inside the bytes.
std::string Flip(std::string bytes, size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  return bytes;
}

// Builds a short recording that is whole apart from its version: header, one frame and end mark.
// That leaves the version as the only reason to refuse it.
std::string OfVersion(const std::string& version) {
  replay::Header h;
  h.gameVersion = version;
  replay::Writer w;
  std::string bytes = w.Header(h);
  w.Frame(1.0f / 60, false, bytes);
  w.End(bytes);
  return bytes;
}

class RefusedReplay : public BinaryTest, public ::testing::WithParamInterface<BadReplay> {};

// Each case starts from a real recording and overwrites it with the bad bytes. The refusal has to
// come before the data folder is created, or the last check finds it.
TEST_P(RefusedReplay, GetsOneLineExitCodeTwoAndTouchesNoFolder) {
  const BadReplay& c = GetParam();
  const fs::path played = root() / "played", file = root() / "bad.bsr", replayed = root() / "replayed";
  ASSERT_EQ(
      Run({"--headless", "--data-dir", played.string(), "--seed", "8", "--autoplay", "2", "--record", file.string()})
          .code,
      0);
  // Slurp gives an optional. Taking its value relies on the recording above having succeeded,
  // which is why that is an assertion.
  Spit(file, c.make(*Slurp(file)));
  const Ran r = Run({"--headless", "--data-dir", replayed.string(), "--replay", file.string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(replayed));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedReplay,
    ::testing::Values(
        BadReplay{"AByteFlippedInItsEvents", [](const std::string& g) { return Flip(g, g.size() / 2); }, "is damaged"},
        BadReplay{"AByteFlippedInItsHeader", [](const std::string& g) { return Flip(g, 20); }, "is damaged"},
        BadReplay{"CutInItsHeader", [](const std::string& g) { return g.substr(0, 30); }, "cut short in its header"},
        BadReplay{"FromAnotherVersion", [](const std::string&) { return OfVersion("0.9"); },
                  "was recorded by bistrova 0.9; this is bistrova 1.1"},
        BadReplay{"OfALaterFormat",
                  [](const std::string& g) {
                    std::string b = g;
                    // Only this byte changes, yet the expected message is about the format and not
                    // about damage. So the format number has to be judged before the header is
                    // checked for damage.
                    b[8] = 2;  // the format number after the magic
                    return b;
                  },
                  "is in replay format 2; this game reads format 1"},
        BadReplay{"NotAReplay", [](const std::string&) { return std::string("order 1: day 1\n"); },
                  "is not a replay file"},
        BadReplay{"BytesAfterItsEnd", [](const std::string& g) { return g + "x"; }, "bytes after the end"}),
    CaseName());

// ---------------------------------------------------------------- where it writes

TEST_F(BinaryTest, AReplayRunsOnlyInsideItsOwnFolder) {
  const fs::path played = root() / "played", file = root() / "run.bsr", home = root() / "home";
  ASSERT_EQ(
      Run({"--headless", "--data-dir", played.string(), "--seed", "6", "--autoplay", "2", "--record", file.string()})
          .code,
      0);
  // Taken after the recording has finished, as the state that both replays below must leave alone.
  const auto before = Tree(played);

  // A folder that holds progress is not replaced by the replay's start.
  const Ran refused = Run({"--headless", "--data-dir", played.string(), "--replay", file.string()});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("already holds some"), std::string::npos) << refused.err;
  EXPECT_EQ(Tree(played), before);

  // Without a folder it plays in a temporary one of its own, gone afterwards; nothing else
  // (the player's own data folder, the working folder) is touched.
  fs::create_directories(home);
  fs::create_directories(root() / "tmp");
  // Each place the game might write by default is pointed into the test's own root. XDG_DATA_HOME
  // lies inside home, so one check that home is empty covers both.
  testing_process::GameProcess game(
      {BISTROVA_BINARY, "--headless", "--replay", file.string()}, root() / "tmp.err",
      {"TMPDIR=" + (root() / "tmp").string(), "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string()});
  ASSERT_EQ(game.Wait(60s), 0) << game.Stderr();
  // Shows that the game was really played; otherwise the empty folders below would prove nothing.
  EXPECT_NE(game.Stdout().find("order 2:"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(root() / "tmp"));
  EXPECT_TRUE(fs::is_empty(home));
  EXPECT_EQ(Tree(played), before);
}

}  // namespace
}  // namespace bistrova::testing_support
