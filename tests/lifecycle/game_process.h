#pragma once
// The game binary as a separate process: started with arguments, its stderr kept in a
// file, waited for with a guard so a hang fails the test instead of stalling it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bistrova::testing_process {

namespace fs = std::filesystem;

class GameProcess {
 public:
  // argv[0] is the program; env entries ("NAME=value") are added to the test's own.
  GameProcess(std::vector<std::string> argv, fs::path stderrFile, std::vector<std::string> env = {})
      : stderrFile_(std::move(stderrFile)) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    // Beside its output files, so a stray relative path lands in the test's folder.
    if (::chdir(stderrFile_.parent_path().c_str()) != 0) ::_exit(126);
    const int err = ::open(stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int out = ::open(StdoutFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    ::dup2(out, 1);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ~GameProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  void Signal(int sig) const { ::kill(pid_, sig); }

  // The exit code, or nullopt if it did not end within the guard (it is killed then) or
  // ended by a signal.
  std::optional<int> Wait(std::chrono::seconds guard = std::chrono::seconds{60}) {
    const auto until = std::chrono::steady_clock::now() + guard;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        status_ = status;
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    status_ = status;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
  }
  // Still running (the exit, if any, is left for Wait to collect).
  bool Running() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }

  std::string Stderr() const { return Slurp(stderrFile_); }
  std::string Stdout() const { return Slurp(StdoutFile()); }
  std::vector<std::string> StderrLines(const std::string& containing = "") const {
    std::vector<std::string> lines;
    std::istringstream in(Stderr());
    for (std::string line; std::getline(in, line);)
      if (line.find(containing) != std::string::npos) lines.push_back(line);
    return lines;
  }

 private:
  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path StdoutFile() const { return fs::path(stderrFile_.string() + ".out"); }

  fs::path stderrFile_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Waits (in real time) until pred holds; false after the guard.
template <class Pred>
bool WaitFor(Pred pred, std::chrono::seconds guard = std::chrono::seconds{30}) {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace bistrova::testing_process
