/*
 * Exercises the file layer on a real disk: whole-file replacement, moving bad files aside,
 * clearing leftover temporaries, bounded reads, folder creation and the choice of data folder.
 * Tests that touch the disk work in their own scratch folder, call one function under test, then
 * check its result together with what lies in the folder and what was logged. Failures come from
 * an injected hook or from a small tmpfs mounted over the folder. Process-wide state, meaning the
 * write hook and the environment, is changed through guard objects that put it back when the test
 * leaves its scope.
 */
#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <fstream>
#include <regex>
#include <set>

#include "platform/log.h"
#include "platform_io/io_test_util.h"

namespace bistrova {
namespace {

namespace fs = std::filesystem;
using testing_io::NamesIn;
using testing_io::ScratchDir;
using testing_io::TempsIn;
using testing_io::TmpfsMount;

// The step 131 is odd, so each run of 256 bytes holds every byte value once, NUL and newline
// included: 7, 138, 13 and so on. Truncation, shifted blocks or text-mode handling would therefore
// show up in a comparison.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return s;
}

// The stream is a temporary, so the file is flushed and closed before this returns. It bypasses
// the file layer, which keeps test setup independent of the code under test.
void WritePlain(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Both texts must be in the same error line; two separate lines with one each do not count.
bool SomeErrorHasBoth(const LogCapture& log, const std::string& a, const std::string& b) {
  for (const auto& l : log.lines())
    if (l.level == LogLevel::Error && l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos)
      return true;
  return false;
}

// The hook is set through a free function and would outlive the test. Clearing it in the
// destructor also covers an ASSERT that returns early.
struct FaultGuard {
  explicit FaultGuard(files::WriteFault f) { files::SetWriteFaultForTesting(std::move(f)); }
  ~FaultGuard() { files::SetWriteFaultForTesting(nullptr); }
};

TEST(AtomicWrite, ReplacesContentsAndLeavesNoTemporaries) {
  ScratchDir dir;
  const fs::path target = dir.path() / "Bistrova.text";
  // Empty, tiny, binary with NULs, and larger than one write usually takes.
  for (const std::string& bytes : {std::string(), std::string("x"), Pattern(600), Pattern(3 << 20)}) {
    SCOPED_TRACE(bytes.size());
    ASSERT_TRUE(files::WriteFileAtomic(target, bytes));
    std::ifstream in(target, std::ios::binary);
    // Compared inside EXPECT_TRUE so that a mismatch does not print three megabytes of binary.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes);
    EXPECT_THAT(NamesIn(dir.path()), ::testing::ElementsAre("Bistrova.text"));
  }
}

// Injected goes through the hook and runs without root. The other two need a mounted tmpfs, and
// the test is skipped where that is refused.
enum class FaultKind { Injected, ReadOnlyFolder, FullFilesystem };
struct FaultCase {
  const char* name;
  FaultKind kind;
  const char* errnoText;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FailedWrite, KeepsOldFileByteIdenticalAndLogs) {
  const FaultCase& c = GetParam();
  ScratchDir scratch;
  const fs::path dir = scratch.path() / "data";
  fs::create_directory(dir);
  // Declared after scratch, so it is destroyed first: the tmpfs is detached before the scratch
  // folder goes.
  std::optional<TmpfsMount> mount;
  if (c.kind != FaultKind::Injected) {
    mount.emplace(dir, c.kind == FaultKind::FullFilesystem ? "size=64k" : "size=1m");
    if (!mount->mounted()) GTEST_SKIP() << mount->why();
  }
  const fs::path target = dir / "prefs.json";
  const std::string old = Pattern(600);
  ASSERT_TRUE(files::WriteFileAtomic(target, old));
  // The old file has to be written before this remount, since nothing can be created in the folder
  // afterwards.
  if (c.kind == FaultKind::ReadOnlyFolder && !mount->RemountReadOnly()) GTEST_SKIP() << mount->why();

  fs::path faultSaw;
  std::optional<FaultGuard> fault;
  // Returning false makes the write fail. The path is recorded to prove that the hook ran and was
  // given the final name, not that of a temporary.
  if (c.kind == FaultKind::Injected)
    fault.emplace([&](const fs::path& p) {
      faultSaw = p;
      return false;
    });
  // Four times the 64k filesystem, so the write itself runs out of room.
  const std::string replacement = Pattern(256 << 10);

  LogCapture log;
  EXPECT_FALSE(files::WriteFileAtomic(target, replacement));
  EXPECT_EQ(files::ReadFile(target), old);
  EXPECT_THAT(TempsIn(dir), ::testing::IsEmpty());
  EXPECT_TRUE(SomeErrorHasBoth(log, target.string(), c.errnoText));
  if (c.kind == FaultKind::Injected) {
    EXPECT_EQ(faultSaw, target);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWrite,
    ::testing::Values(FaultCase{"Injected", FaultKind::Injected, "No space left on device"},
                      FaultCase{"ReadOnlyFolder", FaultKind::ReadOnlyFolder, "Read-only file system"},
                      FaultCase{"FullFilesystem", FaultKind::FullFilesystem, "No space left on device"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AtomicWrite, MissingFolderFailsCleanly) {
  ScratchDir dir;
  LogCapture log;
  EXPECT_FALSE(files::WriteFileAtomic(dir.path() / "no" / "prefs.json", "x"));
  EXPECT_TRUE(log.ContainsError("No such file or directory"));
}

// Local time as 8 digits, a dash and 6 digits, 15 characters in all, such as 20240611-093005.
std::string StampAt(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Three moves can fall within one second and so share a stamp, which is why the pattern allows a
// numeric suffix and the set must end up with three different names.
TEST(MoveAside, TimestampedNamesNeverOverwriteEarlierCopies) {
  ScratchDir dir;
  const fs::path target = dir.path() / "prefs.json";
  const std::regex shape(R"(prefs\.json\.bad-\d{8}-\d{6}(-\d+)?)");
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    WritePlain(target, "copy " + std::to_string(i));
    // The clock may tick during the move, so the stamp may match the second before the call or the
    // one after it.
    const std::time_t before = std::time(nullptr);
    LogCapture log;
    auto moved = files::MoveAside(target, "is not a valid preference file");
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(moved);
    const std::string name = moved->filename().string();
    EXPECT_TRUE(std::regex_match(name, shape)) << name;
    // The prefix is 15 characters long and so is the stamp; a suffix such as -1 is left out of the
    // comparison.
    const std::string stamp = name.substr(std::string("prefs.json.bad-").size(), 15);
    EXPECT_TRUE(stamp == StampAt(before) || stamp == StampAt(after)) << name;
    EXPECT_EQ(files::ReadFile(*moved), "copy " + std::to_string(i));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(SomeErrorHasBoth(log, "is not a valid preference file", name));
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 3u);
}

TEST(MoveAside, TakenNameGetsSuffix) {
  ScratchDir dir;
  const fs::path target = dir.path() / "Bistrova.text";
  // Occupy the names for this second and the next, so the move has to add -1.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> taken;
  for (std::time_t t : {now, now + 1}) {
    taken.push_back(dir.path() / ("Bistrova.text.bad-" + StampAt(t)));
    WritePlain(taken.back(), "earlier");
  }
  WritePlain(target, "player bytes");
  auto moved = files::MoveAside(target, "cannot be read");
  ASSERT_TRUE(moved);
  EXPECT_THAT(moved->string(), ::testing::AnyOf(taken[0].string() + "-1", taken[1].string() + "-1"));
  EXPECT_EQ(files::ReadFile(*moved), "player bytes");
  for (const auto& p : taken) EXPECT_EQ(files::ReadFile(p), "earlier");
}

TEST(MoveAside, MissingFileIsAnErrorNotACrash) {
  ScratchDir dir;
  LogCapture log;
  EXPECT_FALSE(files::MoveAside(dir.path() / "gone.json", "is not a valid preference file"));
  EXPECT_TRUE(log.ContainsError("gone.json"));
}

// A temporary is a non-empty name, then .tmp-, a number, a dash and a number. Among the survivors,
// notes.tmp-draft has no numbers, a.tmp-1-x lacks the second one and .tmp-1-2 has nothing in
// front.
TEST(CleanStaleTemps, RemovesOnlyOurTemporaries) {
  ScratchDir dir;
  for (const char* n :
       {"prefs.json.tmp-123-0", "Bistrova.text.tmp-9-41", "prefs.json", "notes.tmp-draft", "a.tmp-1-x", ".tmp-1-2"})
    WritePlain(dir.path() / n, "x");
  files::CleanStaleTemps(dir.path());
  EXPECT_THAT(NamesIn(dir.path()),
              ::testing::UnorderedElementsAre("prefs.json", "notes.tmp-draft", "a.tmp-1-x", ".tmp-1-2"));
}

TEST(ReadFile, MissingIsQuietOtherFailuresAreLogged) {
  ScratchDir dir;
  LogCapture log;
  // The absent file comes first, while the log is still empty; the folder read below adds an
  // error.
  EXPECT_FALSE(files::ReadFile(dir.path() / "absent"));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(files::ReadFile(dir.path()));  // a folder
  EXPECT_TRUE(log.ContainsError(dir.path().string()));
}

TEST(ReadFile, TakesOnlyPlainFilesOfOurSizeAndNeverBlocks) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* why;  // nullptr: read
  };
  // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so either
  // could hang a careless read. Links are judged by what they lead to, and the size cap itself is
  // still allowed.
  const Case cases[] = {
      {"a pipe nobody writes to", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "pipe"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "device"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
      {"one byte over the cap", [](const fs::path& p) { WritePlain(p, std::string(files::kMaxReadBytes + 1, 'x')); },
       "more than"},
      {"exactly the cap", [](const fs::path& p) { WritePlain(p, std::string(files::kMaxReadBytes, 'x')); }, nullptr},
      {"a link to a plain file",
       [](const fs::path& p) {
         WritePlain(p.string() + ".real", "abc");
         fs::create_symlink(p.string() + ".real", p);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const fs::path p = dir.path() / "Bistrova.text";
    c.make(p);
    LogCapture log;
    std::string why;
    // With a second argument the reason goes to the caller and the log stays empty, unlike the
    // one-argument call in the test above.
    const std::optional<std::string> bytes = files::ReadFile(p, &why);
    EXPECT_TRUE(log.lines().empty());
    if (c.why) {
      EXPECT_FALSE(bytes.has_value());
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    } else {
      EXPECT_TRUE(bytes.has_value());
      EXPECT_EQ(why, "");
    }
  }
}

TEST(EnsureDir, CreatesParentsAndRefusesAFileInTheWay) {
  ScratchDir dir;
  EXPECT_TRUE(files::EnsureDir(dir.path() / "a" / "b"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
  WritePlain(dir.path() / "file", "x");
  LogCapture log;
  EXPECT_FALSE(files::EnsureDir(dir.path() / "file"));
  EXPECT_TRUE(log.ContainsError("file"));
}

// Remembers the named variables and restores them on exit. The two vectors run in parallel:
// saved_[i] belongs to names_[i], and nullopt means the variable was unset, which differs from
// being set to an empty string.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const auto& n : names_) {
      const char* v = std::getenv(n.c_str());
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i]);
  }
  static void Set(const std::string& name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name.c_str(), v->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> saved_;
};

TEST(ResolveDataDir, ExplicitThenXdgThenHome) {
  struct Case {
    std::optional<fs::path> explicitDir;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
  };
  // An explicit folder is used as given, with nothing appended, and an empty one counts as absent.
  // XDG_DATA_HOME gets /bistrova added, but if it is empty, relative or unset, the path is built
  // from HOME instead.
  const Case cases[] = {
      {fs::path("/srv/saves"), "/xdg", "/home/ana", "/srv/saves"},
      {fs::path(""), "/xdg", "/home/ana", "/xdg/bistrova"},
      {std::nullopt, "/xdg", "/home/ana", "/xdg/bistrova"},
      {std::nullopt, "", "/home/ana", "/home/ana/.local/share/bistrova"},
      {std::nullopt, "relative/data", "/home/ana", "/home/ana/.local/share/bistrova"},
      {std::nullopt, std::nullopt, "/home/ana", "/home/ana/.local/share/bistrova"},
  };
  // Must come before the loop, because each round overwrites both variables for the whole process.
  EnvGuard guard({"XDG_DATA_HOME", "HOME"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    EnvGuard::Set("XDG_DATA_HOME", c.xdg);
    EnvGuard::Set("HOME", c.home);
    EXPECT_EQ(files::ResolveDataDir(c.explicitDir), c.expected);
  }
}

}  // namespace
}  // namespace bistrova
