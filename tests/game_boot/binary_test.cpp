// The game binary run headless on the clock: it boots, plays the loading bar, draws the
// first order and leaves the save file in the data folder.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/boot_support.h"

namespace bistrova::testing_support {
namespace {

// Runs the built game as a child process and judges it only from outside: by exit status, log,
// printed text and the save file read back with ReadSave. No test here calls Boot, so the fixture
// supplies just the private folder and its cleanup. The second test runs one command twice on the
// same folder, so its verbose run starts from the save the quiet run left.
struct LangCase {
  const char* name;
  int number;
};

class HeadlessBinary : public BootTest, public ::testing::WithParamInterface<LangCase> {};

TEST_P(HeadlessBinary, FirstRunLeavesTheFirstOrderInTheSaveFile) {
  const LangCase& c = GetParam();
  // The log sits beside the data folder, which does not exist yet: the binary has to create it.
  const fs::path log = data().parent_path() / "run.log";
  const std::string command = std::string(BISTROVA_BINARY) + " --headless --data-dir '" + data().string() +
                              "' --seconds 5 --seed 3 --lang " + c.name + " --log '" + log.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  // system() gives a wait status, and WEXITSTATUS means something only once WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved) << "no readable " << saveFile();
  EXPECT_EQ(saved->setLanguageNum, c.number);
  EXPECT_EQ(saved->plateNum, 2);
  EXPECT_EQ(saved->foodCountNum, (std::vector<int>{0, 1}));
  EXPECT_EQ(saved->levelNum, 1);

  std::ifstream in(log);
  const std::string lines{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(lines.find("存档成功"), std::string::npos);
}

// The names become test names, where gtest takes letters, digits and underscores. de_DE is neither
// Chinese nor Arabic and ends up as number 2.
INSTANTIATE_TEST_SUITE_P(Boot, HeadlessBinary,
                         ::testing::Values(LangCase{"ar_EG", 1}, LangCase{"zh_TW", 0}, LangCase{"de_DE", 2}),
                         CaseName{});

// All the binary prints, standard output and error together, and its exit status.
struct Printed {
  std::string text;
  // Stays -1 when popen fails; its low seven bits are 127, not 0, so WIFEXITED rejects it on
  // Linux.
  int status = -1;
};
Printed RunPrinting(const std::string& arguments) {
  Printed p;
  FILE* out = ::popen((std::string(BISTROVA_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
  if (!out) return p;
  // A line over 511 characters arrives in pieces, which the appending joins again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) p.text += buffer;
  p.status = ::pclose(out);
  return p;
}

TEST_F(BootTest, ACleanRunPrintsNothingAndVerboseShowsTheDebugLog) {
  const std::string run = "--headless --seconds 5 --seed 3 --lang en_US --data-dir '" + data().string() + "'";
  const Printed quiet = RunPrinting(run);
  ASSERT_TRUE(WIFEXITED(quiet.status) && WEXITSTATUS(quiet.status) == 0) << quiet.text;
  EXPECT_EQ(quiet.text, "");

  const Printed verbose = RunPrinting(run + " --verbose");
  ASSERT_TRUE(WIFEXITED(verbose.status) && WEXITSTATUS(verbose.status) == 0) << verbose.text;
  EXPECT_NE(verbose.text.find("[info] 读档成功\n"), std::string::npos) << verbose.text;
  EXPECT_NE(verbose.text.find("[info] 存档成功\n"), std::string::npos) << verbose.text;
}

}  // namespace
}  // namespace bistrova::testing_support
