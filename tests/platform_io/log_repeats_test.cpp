// Errors at a human rate: a line said again is counted on the terminal, and said with its
// count at most once a minute and at the end; the log file gets every line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log.h"
#include "platform_io/io_test_util.h"

namespace bistrova {
namespace {

TEST(LogRepeats, TheSameLineIsPrintedOnceThenCountedEveryMinuteAndAtTheEnd) {
  testing_io::ScratchDir dir;
  const auto file = dir.path() / "run.log";
  double now = 0;
  Log::SetClockForTesting([&] { return now; });
  ASSERT_TRUE(Log::SetFile(file));
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 1000; ++i) {
    Log::Error("files: cannot write x (write): No space left on device");
    Log::Error("存档失败");
    now += 0.01;  // ten seconds in all
  }
  now = 61;
  Log::Error("存档失败");  // a minute on: said with its count
  Log::Error("存档失败");
  Log::Warning("something else");
  Log::FlushRepeats();
  const std::string said = ::testing::internal::GetCapturedStderr();
  Log::SetFile("");
  Log::SetClockForTesting(nullptr);

  EXPECT_EQ(said,
            "[error] files: cannot write x (write): No space left on device\n"
            "[error] 存档失败\n"
            "[error] 存档失败 (repeated 1000 times)\n"
            "[warning] something else\n"
            "[error] files: cannot write x (write): No space left on device (repeated 999 times)\n"
            "[error] 存档失败 (repeated 1 times)\n");
  std::ifstream in(file);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, 2003) << "the file keeps every line";
}

}  // namespace
}  // namespace bistrova
