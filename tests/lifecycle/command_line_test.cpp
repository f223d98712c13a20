// The command line's values, and the exit of a headless run whose saves fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/headless.h"
#include "support/boot_support.h"
#include "platform/files.h"

namespace bistrova::testing_support {
namespace {

// The rows are flags standing where a value belongs, numbers with a blank, sign, hex prefix or
// trailing text, and one flag with nothing after it. The C library's strtod would take " 2",
// "0x2", "inf" and "nan", so a parser that only asks whether the conversion worked fails here.
TEST(CommandLine, RefusesFlagsAsValuesAndNumbersThatAreNotPlain) {
  const std::vector<std::vector<std::string>> refused = {
      {"--data-dir", "--log"}, {"--lang", "--seed"},  {"--log", "--headless"}, {"--screenshot", "--seed"},
      {"--ads", "--seed"},     {"--seed", " 2"},      {"--seed", "0x2"},       {"--seed", "2x"},
      {"--seed", "+2"},        {"--seed", "-2"},      {"--seconds", " 2"},     {"--seconds", "0x2"},
      {"--seconds", "2x"},     {"--seconds", "inf"},  {"--seconds", "nan"},    {"--seconds", "-1"},
      {"--autoplay", " 2"},    {"--autoplay", "0x2"}, {"--autoplay", "2 "},    {"--seed"},
  };
  for (const auto& args : refused) {
    // The size check keeps args[1] from being read in the row that holds a lone flag. The quotes
    // make a leading or trailing blank visible in the trace.
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " '" + args[1] + "'" : ""));
    const ParseResult r = ParseCommandLine(args);
    EXPECT_FALSE(r.error.empty());
    // An error has to fit on one line: the process test counts exactly one line on stderr after
    // bad arguments.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, TakesPlainValues) {
  // "-dir" is taken as a folder although it starts with a dash; the words refused as values above
  // start with two.
  const ParseResult r = ParseCommandLine(
      {"--headless", "--data-dir", "-dir", "--seed", "2", "--seconds", "2.5", "--autoplay", "3", "--lang", "ar_EG"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.dataDir, std::filesystem::path("-dir"));
  EXPECT_EQ(r.options.seed, 2u);
  EXPECT_EQ(r.options.seconds, 2.5);
  EXPECT_EQ(r.options.autoplay, 3);
  EXPECT_EQ(r.options.lang, "ar_EG");
  // An exponent is still a plain number for seconds: "1e3" gives 1000, while "0x2" is refused.
  EXPECT_EQ(ParseCommandLine({"--seconds", "1e3"}).options.seconds, 1000.0);
}

// The rows pin the limits and the spelling. A width of 159 is refused and 160 is taken, and a
// height of 16385 is too much. The separator is one lower-case x with digits on both sides. A
// leading zero does not mean octal: "0540" gives 540, not 352.
TEST(CommandLine, WindowSizesAreTwoPlainNumbers) {
  struct Case {
    const char* text;
    bool ok;
    // Read only when ok is true; the zeros in the refused rows are fillers.
    int w, h;
  };
  const Case cases[] = {
      {"540x960", true, 540, 960},   {"1920x1080", true, 1920, 1080},
      {"160x160", true, 160, 160},   {"159x960", false, 0, 0},
      {"540x16385", false, 0, 0},    {"540X960", false, 0, 0},
      {"540x960x2", false, 0, 0},    {" 540x960", false, 0, 0},
      {"540x+960", false, 0, 0},     {"x960", false, 0, 0},
      {"540x", false, 0, 0},         {"0540x960", true, 540, 960},
      {"99999999x960", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParseResult r = ParseCommandLine({"--window", c.text});
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    if (c.ok) {
      EXPECT_EQ(r.options.window, std::make_pair(c.w, c.h));
    }
  }
  EXPECT_FALSE(ParseCommandLine({"--window"}).error.empty());
  // The flags depend on each other: a moment needs an output to go with it, a picture or a dump,
  // and it must be a known name, so "lunch" fails where "shop" passes.
  EXPECT_FALSE(ParseCommandLine({"--screenshot-at", "main"}).error.empty()) << "needs --screenshot";
  EXPECT_FALSE(ParseCommandLine({"--screenshot", "a.png", "--screenshot-at", "lunch"}).error.empty());
  EXPECT_TRUE(ParseCommandLine({"--screenshot", "a.png", "--screenshot-at", "shop"}).error.empty());
  // The interface dump takes a moment, headless too, with or without a picture.
  const ParseResult dump = ParseCommandLine({"--headless", "--ui-dump", "ui.json", "--screenshot-at", "main"});
  EXPECT_TRUE(dump.error.empty()) << dump.error;
  EXPECT_EQ(dump.options.uiDump, std::filesystem::path("ui.json"));
  EXPECT_FALSE(ParseCommandLine({"--headless", "--ui-dump", "ui.json"}).error.empty()) << "needs a moment";
  EXPECT_FALSE(ParseCommandLine({"--ui-dump", "--screenshot-at", "main"}).error.empty()) << "needs a file";
}

// Looks for fragments of the help text, so rewording one of these entries in UsageText means
// changing it here as well.
TEST(CommandLine, HelpNamesEveryExitCode) {
  const std::string help = UsageText();
  for (const char* code :
       {"0 done", "2 bad arguments", "3 the autoplay", "4 the data folder is in use", "5 progress could", "SIGTERM"})
    EXPECT_NE(help.find(code), std::string::npos) << code;
}

// ---------------------------------------------------------------- exit after failed saves

class HeadlessExit : public BootTest {
 public:
  // The fault hook is global and the test's lambda holds references to its locals, so it must not
  // outlast the test. This destructor runs before the base class's, whose cleanup then works
  // without the fault.
  ~HeadlessExit() override { files::SetWriteFaultForTesting(nullptr); }

  // Only builds the options and starts nothing; the test hands them to RunHeadless.
  bistrova::Options Run(double seconds) {
    bistrova::Options o;
    o.headless = true;
    o.dataDir = data();
    o.seed = 1;
    o.seedGiven = true;
    o.seconds = seconds;
    o.lang = "en_US";
    return o;
  }
};

TEST_F(HeadlessExit, SaysWhenProgressCouldNotBeSaved) {
  struct Case {
    const char* what;
    int failingWrites;  // the first this many writes fail; -1: every one
    int exitCode;
  };
  const Case cases[] = {
      {"every save fails", -1, kNotSavedExit},
      {"the disk comes back before the end", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int writes = 0;
    // The hook returns true to let a write through. With 3, writes one to three fail and the
    // fourth passes; with -1 the first condition is false, so nothing is counted and every write
    // fails.
    files::SetWriteFaultForTesting(
        [&](const std::filesystem::path&) { return c.failingWrites >= 0 && ++writes > c.failingWrites; });
    ::testing::internal::CaptureStderr();
    const int code = RunHeadless(Run(6));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exitCode);
    const bool warned = said.find("progress could not be saved") != std::string::npos;
    // The warning and a non-zero exit go together: a run that recovers after three failed writes
    // ends with 0 and must not print it.
    EXPECT_EQ(warned, c.exitCode != 0) << said;
  }
}

}  // namespace
}  // namespace bistrova::testing_support
