#pragma once
// The command line of the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bistrova {

enum class AdMode { Fill, NoFill, Flaky };

struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> dataDir;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::optional<double> seconds;
  std::optional<int> autoplay;
  std::optional<std::string> lang;
  AdMode ads = AdMode::Fill;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::pair<int, int>> window;    // --window WxH
  std::optional<std::string> screenshotAt;      // --screenshot-at MOMENT
  std::optional<std::filesystem::path> uiDump;  // --ui-dump FILE
  std::optional<std::filesystem::path> logFile;
  bool verbose = false;
  bool help = false;
  bool reducedMotion = false;                       // the system asks for less motion
  std::optional<std::filesystem::path> record;      // --record FILE: write a replay of this run
  std::optional<std::filesystem::path> replay;      // --replay FILE: play one again
  std::optional<std::filesystem::path> exportFile;  // --export FILE: the progress into a file, then exit
  std::optional<std::filesystem::path> importFile;  // --import FILE: progress from a file, then exit
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// "WxH", each side 160 to 16384 pixels; false for anything else.
bool IsScreenshotMoment(const std::string& moment);
bool ParseWindowSize(const std::string& text, std::pair<int, int>& out);

// Whether the game can keep its files in dir (created if missing): exitCode 0 if so, else
// the exit code and the one line saying why: 2 when it is no folder (a bad argument), 5 when
// nothing can ever be saved in it (unwritable, a read-only file system). given: it was
// named with --data-dir.
struct DataDirProblem {
  int exitCode = 0;
  std::string text;
};
DataDirProblem CheckDataDir(const std::filesystem::path& dir, bool given);
// The part of the check that makes (and removes) a file in dir: run once the folder lock is
// held, so a second copy touches nothing there.
DataDirProblem CheckDataDirWritable(const std::filesystem::path& dir, bool given);

}  // namespace bistrova
