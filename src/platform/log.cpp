/*
 * Sends each line to stderr, an optional file and the registered sinks, all from one process-wide
 * state behind a mutex. Sinks are called after the mutex is released, on the thread that logged.
 * LogCapture is such a sink, tied to the lifetime of an object.
 */
#include "platform/log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace bistrova {
namespace {

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  bool verbose = false;
  std::unique_ptr<std::ofstream> file;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
};

LogState& State() {
  // Created on first use, so logging also works while other static objects are being initialised.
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
      // The precision argument bounds the print, since a string_view need not end in a null
      // character.
      std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
      *s.file << tag << line << '\n';
      // Flushed per line so that the last lines survive a crash.
      s.file->flush();
    }
    // The copy lets a sink log or add and remove sinks without locking the mutex twice. Such
    // changes take effect from the next line.
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, line);
}

bool Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed first, so a failed open leaves file logging off.
  s.file.reset();
  if (path.empty()) return true;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) return false;
  s.file = std::move(f);
  return true;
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
  // Ids count up from 1 and are not reused after removal.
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
  // The sink holds this, which is why copying is deleted. The view is copied into a string because
  // it may not outlive the call.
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
