/*
 * Sends each log line to up to three places: the terminal, a file and the registered sinks. All
 * settings live in one LogState behind one mutex, and Write does its terminal and file output
 * under that lock, then calls the sinks after letting it go. Repeated terminal lines are counted
 * in a map and reported by a later Write or by FlushRepeats, so a run should end with FlushRepeats
 * to get the last counts out. LogCapture is a sink tied to an object's lifetime.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace bistrova {
namespace {

// The mutex guards all the other fields; it is not recursive, so code that runs while it is held,
// such as the clock, must not log.
struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  bool verbose = false;
  int fd = -1;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  // Lines already on the terminal: the same line again is only counted, and said with its
  // count at most once a minute and at the end.
  struct Repeat {
    long count = 0;
    double saidAt = 0;
    long first = 0;  // the end of a run says the counts in the order the lines came
  };
  long lines = 0;
  std::unordered_map<std::string, Repeat> repeats;
  std::function<double()> clock;
};

constexpr double kRepeatSeconds = 60.0;
// Limits the memory taken by distinct lines, for instance those that contain a changing number.
constexpr std::size_t kMostRepeatsKept = 4096;

double Now(const LogState& s) {
  if (s.clock) return s.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write may take only part of the text, so the loop goes on from where it stopped, and a call
    // interrupted by a signal is tried again.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a log that cannot be written has nowhere to say so
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void SayRepeated(const std::string& tagged, long count) {
  std::fprintf(stderr, "%s (repeated %ld times)\n", tagged.c_str(), count);
}

// A function-local static is built on first use, so logging also works from the constructors of
// other globals.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "[info] ";
    if (s.toStderr && (s.verbose || level != LogLevel::Info)) {
      // The tag is part of the map key, so the same words as a warning and as an error are counted
      // apart.
      std::string tagged = tag + std::string(line);
      auto it = s.repeats.find(tagged);
      if (it == s.repeats.end()) {
        std::fprintf(stderr, "%s\n", tagged.c_str());
        // At the limit the whole map is emptied before the new line goes in; a line known before
        // then prints in full the next time it comes.
        if (s.repeats.size() >= kMostRepeatsKept) s.repeats.clear();
        // The count starts at 0 because this first showing is not a repeat. The comma in the
        // branch below raises the count before the time test, whatever its outcome: a line first
        // said at 0 s and again at 10, 30 and 61 s prints "(repeated 3 times)" at 61 s.
        s.repeats.emplace(std::move(tagged), LogState::Repeat{0, Now(s), s.lines++});
      } else if (++it->second.count, Now(s) - it->second.saidAt >= kRepeatSeconds) {
        SayRepeated(it->first, it->second.count);
        it->second.count = 0;
        it->second.saidAt = Now(s);
      }
    }
    if (s.fd >= 0) WriteAll(s.fd, tag + std::string(line) + '\n');
    // The sinks are called from a copy, outside the lock, so a sink may itself log or add and
    // remove sinks without a deadlock.
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, line);
}

bool Log::SetFile(const std::filesystem::path& path, std::string* whyNot) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is tried, so after a failure no file is being
  // written.
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  if (path.empty()) return true;
  auto fail = [&](std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return false;
  };
  // Never blocks in open (a FIFO with no reader would hang the start), and only a plain file
  // is taken: a device or a pipe is no log.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  // ENXIO: a pipe nobody reads (or a device with nothing behind it).
  if (fd < 0)
    return fail(errno == ENXIO ? "it is a pipe, not a file"
                               : std::error_code(errno, std::generic_category()).message());
  // Checking the open descriptor, not the path, means that what is tested is what will be written.
  // The zeroed struct gives a failed fstat the "not a plain file" message.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISFIFO(st.st_mode) ? "it is a pipe, not a file" : "it is not a plain file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  s.fd = fd;
  return true;
}

void Log::FlushRepeats() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::pair<long, const std::string*>> counted;
  for (auto& [tagged, repeat] : s.repeats)
    if (repeat.count > 0) counted.emplace_back(repeat.first, &tagged);
  // The map has no useful order. The first numbers are unique, so the pointers never decide the
  // sort.
  std::sort(counted.begin(), counted.end());
  for (const auto& [first, tagged] : counted) {
    LogState::Repeat& repeat = s.repeats[*tagged];
    if (s.toStderr) SayRepeated(*tagged, repeat.count);
    repeat.count = 0;
    repeat.saidAt = Now(s);
  }
}

void Log::SetClockForTesting(std::function<double()> clock) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.clock = std::move(clock);
  // Times taken from one clock mean nothing on another, so the counting starts afresh.
  s.repeats.clear();
}

void Log::SetStderr(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

void Log::SetVerbose(bool verbose) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.verbose = verbose;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids are not reused, and the map keeps the sinks in the order they were added.
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  // The sink holds this object's address, which is why a LogCapture cannot be copied and must
  // remove its sink when destroyed.
  id_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsError(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

}  // namespace bistrova
