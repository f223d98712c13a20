#pragma once
// The debug log: single lines at info, warning or error level, to stderr and optionally a
// file. The terminal shows warnings and errors only unless verbose; the file and the
// capture sinks (tests) see every line.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bistrova {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Mirror every line into this file (appending). Empty path turns it off. Only a plain file
  // is taken, and the open never blocks; why not goes to whyNot.
  static bool SetFile(const std::filesystem::path& path, std::string* whyNot = nullptr);
  // On the terminal, a line said before is only counted; the count is said with the line,
  // "(repeated N times)", at most once a minute and here (at the end of a run). The file and
  // the sinks get every line.
  static void FlushRepeats();
  // Seconds of a clock of the test's instead of the steady clock (nullptr: the steady clock).
  static void SetClockForTesting(std::function<double()> clock);
  // stderr output can be silenced (tests, benchmarks); capture sinks still see every line.
  static void SetStderr(bool enabled);
  // Info lines to stderr as well (--verbose).
  static void SetVerbose(bool verbose);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;       // some line contains text
  bool ContainsError(std::string_view text) const;  // some error line contains text
  int Count(std::string_view text) const;           // lines equal to text
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace bistrova
