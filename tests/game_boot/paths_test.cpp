// Every unusable path the game is given gets one line and an exit code before the game
// starts: a data folder that is a file, unwritable or read-only, a log that is a pipe, a
// device or a folder, and a lock file that is anything but a plain file.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/boot_support.h"
#include "lifecycle/game_process.h"

namespace bistrova::testing_support {
namespace {

using namespace std::chrono_literals;
using testing_process::GameProcess;
using testing_process::WaitFor;

struct PathCase {
  const char* name;
  // Prepares the folders under root and returns the arguments after --headless.
  std::function<std::vector<std::string>(const fs::path& root, const fs::path& data)> make;
  int exitCode;
  const char* said;  // part of the one line
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class UnusablePath : public BootTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(UnusablePath, GetsOneLineAndAnExitCodeBeforeTheGameStarts) {
  const PathCase& c = GetParam();
  const fs::path root = data().parent_path();
  const std::vector<std::string> more = c.make(root, data());
  if (more.empty()) GTEST_SKIP() << "cannot be set up here (a private mount needs root)";
  std::vector<std::string> args{BISTROVA_BINARY, "--headless", "--autoplay", "5"};
  args.insert(args.end(), more.begin(), more.end());
  GameProcess game(args, root / "game.err");
  // Without --seconds: a game that started anyway would run into the guard.
  EXPECT_EQ(game.Wait(20s), c.exitCode) << game.Stderr();
  const std::vector<std::string> lines = game.StderrLines();
  ASSERT_EQ(lines.size(), 1u) << game.Stderr();
  EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
  EXPECT_TRUE(game.Stdout().empty()) << "no order was played: " << game.Stdout();
}

std::vector<std::string> DataDir(const fs::path& dir) { return {"--data-dir", dir.string()}; }

std::vector<std::string> WithLog(const fs::path& data, const fs::path& log) {
  return {"--data-dir", data.string(), "--log", log.string()};
}

// A read-only filesystem of our own, in a mount namespace of this process (the game
// inherits it); empty when this process may not mount.
std::vector<std::string> ReadOnlyDisk(const fs::path& root, const fs::path&) {
  const fs::path at = root / "ro";
  fs::create_directories(at);
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("bistrova-test", at.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") != 0)
    return {};
  return DataDir(at);
}

std::vector<std::string> LockIs(const fs::path& data, const std::function<void(const fs::path&)>& make) {
  fs::create_directories(data);
  make(data / "bistrova.lock");
  return DataDir(data);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnusablePath,
    ::testing::Values(
        PathCase{"DataDirIsAFile",
                 [](const fs::path& root, const fs::path&) {
                   std::ofstream(root / "file") << "x";
                   return DataDir(root / "file");
                 },
                 2, "is not a folder"},
        PathCase{"DataDirUnderAFile",
                 [](const fs::path& root, const fs::path&) {
                   std::ofstream(root / "file") << "x";
                   return DataDir(root / "file" / "data");
                 },
                 2, "cannot be created"},
        PathCase{"DataDirOnAReadOnlyDisk", ReadOnlyDisk, 5, "read-only file system"},
        PathCase{"LogIsAPipe",
                 [](const fs::path& root, const fs::path& data) {
                   ::mkfifo((root / "fifo").c_str(), 0644);
                   return WithLog(data, root / "fifo");
                 },
                 2, "pipe"},
        PathCase{"LogIsADevice", [](const fs::path&, const fs::path& data) { return WithLog(data, "/dev/null"); }, 2,
                 "not a plain file"},
        PathCase{"LogIsAFolder", [](const fs::path& root, const fs::path& data) { return WithLog(data, root); }, 2,
                 "cannot write the log file"},
        PathCase{"LockIsADanglingLink",
                 [](const fs::path&, const fs::path& data) {
                   return LockIs(data, [&](const fs::path& p) { fs::create_symlink(data / "nowhere", p); });
                 },
                 4, "symbolic link"},
        PathCase{"LockIsALinkToDevNull",
                 [](const fs::path&, const fs::path& data) {
                   return LockIs(data, [](const fs::path& p) { fs::create_symlink("/dev/null", p); });
                 },
                 4, "symbolic link"},
        PathCase{"LockIsAFolder",
                 [](const fs::path&, const fs::path& data) {
                   return LockIs(data, [](const fs::path& p) { fs::create_directories(p); });
                 },
                 4, "is a folder"},
        PathCase{"LockIsAPipe",
                 [](const fs::path&, const fs::path& data) {
                   return LockIs(data, [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); });
                 },
                 4, "not a plain file"}),
    CaseName{});

TEST_F(BootTest, TheFolderItselfIsLockedSoALockFileTakenAwayLetsNoSecondCopyIn) {
  const fs::path root = data().parent_path();
  GameProcess first({BISTROVA_BINARY, "--headless", "--data-dir", data().string(), "--autoplay", "30"},
                    root / "first.err");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(saveFile()); })) << first.Stderr();
  // A second copy would make a new lock file and lock that one.
  fs::remove(data() / "bistrova.lock");
  GameProcess second({BISTROVA_BINARY, "--headless", "--data-dir", data().string(), "--seconds", "5"},
                     root / "second.err");
  EXPECT_EQ(second.Wait(20s), 4) << second.Stderr();
  EXPECT_EQ(second.StderrLines("in use").size(), 1u) << second.Stderr();
  EXPECT_TRUE(first.Running());
}

// A lock file nobody can open (another user's, mode 000): the folder's own lock stands in.
// Both copies run as a user of their own, for whom the file is closed.
TEST_F(BootTest, ALockFileOfAnotherUserStillKeepsASecondCopyOut) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs root and setpriv to play two users";
  const fs::path root = data().parent_path();
  fs::create_directories(data());
  fs::permissions(root, fs::perms::all);
  fs::permissions(data(), fs::perms::all);
  const fs::path lock = data() / "bistrova.lock";
  std::ofstream(lock).close();
  ASSERT_EQ(::chown(lock.c_str(), 12345, 12345), 0);
  fs::permissions(lock, fs::perms::none);
  auto asNobody = [&](std::vector<std::string> more) {
    std::vector<std::string> args{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                  BISTROVA_BINARY,    "--headless",    "--data-dir",    data().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  GameProcess first(asNobody({"--autoplay", "30"}), root / "first.err");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(saveFile()); })) << first.Stderr();
  GameProcess second(asNobody({"--seconds", "5"}), root / "second.err");
  EXPECT_EQ(second.Wait(20s), 4) << second.Stderr();
  EXPECT_EQ(second.StderrLines("in use").size(), 1u) << second.Stderr();
  EXPECT_TRUE(first.Running());
}

}  // namespace
}  // namespace bistrova::testing_support
