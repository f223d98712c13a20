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

}  // namespace bistrova
