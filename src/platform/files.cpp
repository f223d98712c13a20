#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>
#include <algorithm>

#include "platform/log.h"

namespace bistrova::files {
namespace {

// An array and not a pointer, so that sizeof gives its length: 5 characters plus the terminator,
// which IsOurTemp subtracts.
const char kTempMarker[] = ".tmp-";

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Guards both Listener() and Fault(). These are function-local statics, so they are built on first
// use and do not depend on the order of static initialisation.
std::mutex& FaultMutex() {
  static std::mutex m;
  return m;
}
WrittenListener& Listener() {
  static WrittenListener listener;
  return listener;
}

WriteFault& Fault() {
  static WriteFault fault;
  return fault;
}

// Names of the temporaries this process is writing right now (unique per process), so a
// cleanup running at the same time in another thread does not pull one from its writer.
std::mutex& InFlightMutex() {
  static std::mutex m;
  return m;
}
// Holds bare file names without the folder. The process id and counter in each name keep them
// distinct across folders too.
std::set<std::string>& InFlight() {
  static std::set<std::string> s;
  return s;
}

// An empty string is not a number here, so "a.tmp--3", with nothing before the dash, is not taken
// for ours.
bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Only names of the exact form "<name>.tmp-<pid>-<counter>" are ours.
bool IsOurTemp(const std::string& name) {
  // The last marker counts, as the target's own name may contain one. "save.tmp-120-7" splits at 4
  // into "120" and "7" and matches; "save.tmp-120-7-1" leaves "7-1" after the first dash and does
  // not. A marker at position 0 has no target name before it.
  auto at = name.rfind(kTempMarker);
  if (at == std::string::npos || at == 0) return false;
  std::string_view rest = std::string_view(name).substr(at + sizeof(kTempMarker) - 1);
  auto dash = rest.find('-');
  if (dash == std::string_view::npos) return false;
  return IsDigits(rest.substr(0, dash)) && IsDigits(rest.substr(dash + 1));
}

// A bare file name has an empty parent, which cannot be opened for syncing, so it becomes ".".
fs::path FolderOf(const fs::path& path) {
  fs::path dir = path.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// A rename that never replaces; ENOSYS where the system has no such call (the browser's
// file system), and the caller checks for the target itself.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  // Checks and renames in one step; an existing target gives EEXIST.
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  (void)from;
  (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

// Makes a rename or unlink in dir durable. Filesystems without directory sync say EINVAL.
int SyncDir(const fs::path& dir) {
  // Unlike the system calls it wraps, this returns the error number itself, with 0 for success.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno != EINVAL && errno != ENOTSUP) err = errno;
    break;
  }
  ::close(fd);
  return err;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop moves on by what was taken.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // No progress and no error would loop forever. Setting errno also gives the caller a reason to
    // log.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Local time to the second. Two calls within one second give the same text, which is why callers
// add "-N" when a name is taken.
std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

fs::path ResolveDataDir(const std::optional<fs::path>& explicitDir) {
  if (explicitDir && !explicitDir->empty()) return *explicitDir;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "bistrova";
  const char* home = std::getenv("HOME");
  std::string homeDir = home ? home : "";
  // An unset and an empty HOME are treated alike: the user database is asked next.
  if (homeDir.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
  }
  if (homeDir.empty()) {
    Log::Error("files: no home folder known; keeping data in ./bistrova-data");
    return fs::path("bistrova-data");
  }
  return fs::path(homeDir) / ".local" / "share" / "bistrova";
}

bool EnsureDir(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    Log::Error("files: cannot create folder " + dir.string() + ": " +
               (ec ? ec.message() : std::string("a file is in the way")));
    return false;
  }
  return true;
}

namespace {

// A temporary that this process is writing: registered so a cleanup running in another
// thread leaves it alone, removed on the way out unless it was renamed into place.
class Temporary {
 public:
  explicit Temporary(const fs::path& target) {
    static std::atomic<unsigned long> counter{0};
    path_ = FolderOf(target) /
            (target.filename().string() + kTempMarker + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::lock_guard lock(InFlightMutex());
    InFlight().insert(path_.filename().string());
  }
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !placed_) ::unlink(path_.c_str());
    std::lock_guard lock(InFlightMutex());
    InFlight().erase(path_.filename().string());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  const fs::path& path() const { return path_; }

  // Creates it with bytes and makes them durable. On failure *step names what failed.
  bool Write(std::string_view bytes, bool failNow, const char** step, int* err) {
    return Fill(bytes, failNow, step, err) && Sync(step, err) && Close(step, err);
  }

  // Creates it with bytes, left open for Sync and Close.
  bool Fill(std::string_view bytes, bool failNow, const char** step, int* err) {
    *step = "create temporary";
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      *err = errno;
      return false;
    }
    created_ = true;
    *step = "write";
    if (failNow) errno = ENOSPC;
    if (failNow || !WriteAll(fd_, bytes)) {
      *err = errno;
      return false;
    }
    return true;
  }

  bool Sync(const char** step, int* err) {
    int rc;
    while ((rc = ::fsync(fd_)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
      *step = "fsync";
      *err = errno;
      return false;
    }
    return true;
  }

  // close can report a deferred write error (network filesystems); it must not be lost.
  bool Close(const char** step, int* err) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
      *step = "close";
      *err = errno;
      return false;
    }
    return true;
  }

  // Renames it over target.
  bool Place(const fs::path& target, const char** step, int* err) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      *step = "rename";
      *err = errno;
      return false;
    }
    placed_ = true;
    return true;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  bool created_ = false;
  bool placed_ = false;
};

bool FaultNow(const fs::path& path) {
  WriteFault fault;
  {
    std::lock_guard lock(FaultMutex());
    fault = Fault();
  }
  return fault && !fault(path);
}

void TellWritten(const fs::path& path) {
  WrittenListener listener;
  {
    std::lock_guard lock(FaultMutex());
    listener = Listener();
  }
  if (listener) listener(path);
}

bool Failed(const fs::path& path, const char* step, int err) {
  Log::Error("files: cannot write " + path.string() + " (" + step + "): " + ErrnoText(err));
  return false;
}

constexpr std::string_view kDigestHeader = "bistrova digest 1\n";
// The newest, the previous and the one before: a save under way may leave any of them.
constexpr std::size_t kDigestsKept = 3;

std::string HexDigest(uint64_t digest) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  const char* step = nullptr;
  int err = 0;
  Temporary temp(path);
  if (!temp.Write(bytes, FaultNow(path), &step, &err) || !temp.Place(path, &step, &err)) return Failed(path, step, err);
  // The new contents are in place but might not survive a power cut: say so.
  if (int derr = SyncDir(FolderOf(path)); derr != 0) return Failed(path, "sync folder", derr);
  TellWritten(path);
  return true;
}

fs::path PreviousOf(const fs::path& path) { return path.string() + ".prev"; }
fs::path DigestOf(const fs::path& path) { return path.string() + ".sum"; }

uint64_t Digest(std::string_view bytes) {
  // FNV-1a: every step is a bijection of the state, so any one changed byte changes it.
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string DigestLine(std::string_view bytes) { return HexDigest(Digest(bytes)) + " " + std::to_string(bytes.size()); }

std::optional<std::vector<std::string>> ParseDigests(std::string_view text) {
  if (!text.starts_with(kDigestHeader)) return std::nullopt;
  text.remove_prefix(kDigestHeader.size());
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    const auto space = line.find(' ');
    if (space != 16 || line.find_first_not_of("0123456789abcdef") != 16 || line.size() == 17 ||
        line.substr(17).find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    lines.emplace_back(line);
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool WriteGeneration(const fs::path& path, std::string_view bytes) {
  const fs::path dir = FolderOf(path);
  const fs::path previous = PreviousOf(path);
  const char* step = nullptr;
  int err = 0;
  Temporary temp(path);
  if (!temp.Fill(bytes, FaultNow(path), &step, &err)) return Failed(path, step, err);

  // The sidecar lists every generation a cut anywhere below may leave: the new bytes, the
  // file there now (about to become the previous one) and the previous one. What is there
  // is vouched for only if the old sidecar vouched for it, or if there was none.
  std::string quiet;
  std::optional<std::vector<std::string>> known;
  if (auto old = ReadFile(DigestOf(path), &quiet)) known = ParseDigests(*old);
  std::vector<std::string> digests{DigestLine(bytes)};
  for (const fs::path& p : {path, previous}) {
    auto there = ReadFile(p, &quiet);
    if (!there) continue;
    std::string line = DigestLine(*there);
    const bool vouched = !known || std::find(known->begin(), known->end(), line) != known->end();
    if (vouched && std::find(digests.begin(), digests.end(), line) == digests.end()) digests.push_back(line);
  }
  if (digests.size() > kDigestsKept) digests.resize(kDigestsKept);
  std::string sidecar(kDigestHeader);
  for (const std::string& d : digests) sidecar += d + "\n";
  Temporary sum(DigestOf(path));
  if (!sum.Fill(sidecar, false, &step, &err) || !sum.Place(DigestOf(path), &step, &err))
    return Failed(DigestOf(path), step, err);

  // Between the two renames only the previous generation is there; the reader takes it.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec)) && ::rename(path.c_str(), previous.c_str()) != 0)
    return Failed(path, "keep the previous generation", errno);
  if (!temp.Place(path, &step, &err)) return Failed(path, step, err);
  // The syncs come after the renames: on a journalling file system the first one commits
  // the renames and both files' bytes in one disk flush and the others find little left to
  // do, where a sync before each rename costs a flush apiece. A power cut before they
  // return may leave the new file or the sidecar in place without its bytes: the reader
  // then takes the previous generation, or reads unchecked, as for any damaged file.
  if (!temp.Sync(&step, &err) || !temp.Close(&step, &err)) return Failed(path, step, err);
  if (!sum.Sync(&step, &err) || !sum.Close(&step, &err)) return Failed(DigestOf(path), step, err);
  if (int derr = SyncDir(dir); derr != 0) return Failed(path, "sync folder", derr);
  TellWritten(path);
  return true;
}

GenerationRead ReadGeneration(const fs::path& path, const GenerationCheck& check) {
  GenerationRead out;
  std::string quiet;
  std::optional<std::vector<std::string>> known;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(DigestOf(path), ec))) {
    std::string why;
    auto text = ReadFile(DigestOf(path), &why);
    if (text) known = ParseDigests(*text);
    if (!known) {
      Log::Error("files: " + DigestOf(path).string() + " " +
                 (text ? "is not a digest file" : "cannot be read (" + why + ")") +
                 "; the files beside it are read unchecked");
      out.digestUnreadable = true;
    }
  }
  struct Candidate {
    fs::path path;
    bool exists = false;
    std::optional<std::string> bytes;
    std::string problem;          // empty: usable
    bool onlyUnverified = false;  // it reads, but no digest vouches for it
  };
  auto look = [&](const fs::path& p) {
    Candidate c;
    c.path = p;
    c.exists = fs::exists(fs::symlink_status(p, ec));
    if (!c.exists) {
      c.problem = "is missing";
      return c;
    }
    std::string why;
    c.bytes = ReadFile(p, &why);
    if (!c.bytes) {
      c.problem = why.empty() ? "is missing" : "cannot be read (" + why + ")";
      c.exists = !why.empty();
      return c;
    }
    c.problem = check(*c.bytes);
    if (c.problem.empty() && known && std::find(known->begin(), known->end(), DigestLine(*c.bytes)) == known->end()) {
      c.problem = "does not match its digest (damaged)";
      c.onlyUnverified = true;
    }
    return c;
  };
  Candidate newest = look(path);
  auto use = [&](Candidate& c) {
    out.bytes = std::move(c.bytes);
    out.source = c.path;
  };
  if (newest.problem.empty()) {
    use(newest);
    return out;
  }
  Candidate previous = look(PreviousOf(path));
  if (!newest.exists && !previous.exists) return out;
  out.newestProblem = newest.problem;
  Candidate* chosen = previous.problem.empty()  ? &previous
                      : newest.onlyUnverified   ? &newest
                      : previous.onlyUnverified ? &previous
                                                : nullptr;
  // Bytes nobody will read again are kept aside; the next save must not rotate them into
  // the previous generation or replace them.
  auto moveAside = [&](Candidate& c) {
    if (!c.exists || &c == chosen) return;
    std::string error;
    if (auto to = MoveAsideQuietly(c.path, &error)) {
      (&c == &newest ? out.newestMovedTo : out.previousMovedTo) = *to;
    } else {
      out.stuck = true;
      Log::Error("files: " + c.path.string() + " " + c.problem + "; cannot move it aside: " + error);
    }
  };
  moveAside(newest);
  if (chosen) {
    out.previous = chosen == &previous;
    out.unverified = chosen->onlyUnverified;
    use(*chosen);
  } else {
    out.previousProblem = previous.exists ? previous.problem : "";
    moveAside(previous);
  }
  return out;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* whyNot) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (whyNot)
      *whyNot = std::move(why);
    else
      Log::Error("files: cannot read " + path.string() + ": " + why);
    return std::nullopt;
  };
  // Non-blocking, so a FIFO put there cannot hang the game in open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Leaves whyNot untouched, so a caller that passed an empty string can tell a missing file
    // from an unreadable one.
    if (errno == ENOENT) return std::nullopt;
    return fail(ErrnoText(errno));
  }
  struct stat st {};
  // Asks about the opened descriptor and not the path, so the checks hold for the very file that
  // is read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(ErrnoText(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode)                          ? "it is a folder"
                : S_ISFIFO(st.st_mode)                       ? "it is a pipe, not a file"
                : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "it is a device, not a file"
                : S_ISSOCK(st.st_mode)                       ? "it is a socket, not a file"
                                                             : "it is not a plain file");
  }
  // Checked before reserve, so a huge file never leads to a huge allocation. A file of exactly
  // kMaxReadBytes, 1048576 bytes, still passes.
  if (st.st_size > static_cast<off_t>(kMaxReadBytes)) {
    ::close(fd);
    return fail("it holds " + std::to_string(st.st_size) + " bytes, more than any file of ours");
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  // Reads to the end of the file; st_size serves only as a hint for the buffer.
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(ErrnoText(err));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // The size can grow while we read (a file still being written by someone else).
    if (out.size() > kMaxReadBytes) {
      ::close(fd);
      return fail("it holds more than " + std::to_string(kMaxReadBytes) + " bytes, more than any file of ours");
    }
  }
  ::close(fd);
  return out;
}

std::optional<fs::path> MoveAsideQuietly(const fs::path& path, std::string* error) {
  const fs::path dir = FolderOf(path);
  const std::string base = path.filename().string() + ".bad-" + Stamp();
  for (int n = 0; n < 1000; ++n) {
    fs::path target = dir / (n == 0 ? base : base + "-" + std::to_string(n));
    // Never replace an earlier bad file: it holds the player's bytes too.
    int rc = RenameNoReplace(path, target);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(target, ec))) continue;
      rc = ::rename(path.c_str(), target.c_str());
    }
    if (rc == 0) {
      SyncDir(dir);
      return target;
    }
    if (errno == EEXIST) continue;
    if (error) *error = ErrnoText(errno);
    return std::nullopt;
  }
  if (error) *error = "too many bad copies";
  return std::nullopt;
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view reason) {
  std::string error;
  std::optional<fs::path> target = MoveAsideQuietly(path, &error);
  if (target)
    Log::Error("files: " + path.string() + " " + std::string(reason) + "; moved aside to " + target->string());
  else
    Log::Error("files: " + path.string() + " " + std::string(reason) + "; cannot move it aside: " + error);
  return target;
}

std::optional<fs::path> KeepCopy(const fs::path& path, std::string_view bytes, std::string_view reason,
                                 LogLevel level) {
  const fs::path dir = FolderOf(path);
  const std::string base = path.filename().string() + ".bad-" + Stamp();
  for (int n = 0; n < 1000; ++n) {
    fs::path target = dir / (n == 0 ? base : base + "-" + std::to_string(n));
    std::error_code ec;
    // Never replace an earlier bad file: it holds the player's bytes too.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (!WriteFileAtomic(target, bytes)) break;
    Log::Write(level, "files: " + path.string() + " " + std::string(reason) + "; kept a copy as " + target.string());
    return target;
  }
  Log::Error("files: " + path.string() + " " + std::string(reason) + "; could not keep a copy of it");
  return std::nullopt;
}

// The in-flight set covers this process alone, while the name test accepts any process id. Call it
// only when no other process writes to dir. A folder that cannot be listed is passed over
// silently.
void CleanStaleTemps(const fs::path& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    if (!IsOurTemp(p.filename().string())) continue;
    if (!it->is_regular_file(ec)) continue;
    {
      std::lock_guard lock(InFlightMutex());
      if (InFlight().count(p.filename().string())) continue;
    }
    // remove returns false without an error if the file is already gone, and that case needs no
    // log line.
    if (fs::remove(p, ec)) {
      Log::Info("files: removed stale temporary " + p.string());
    } else if (ec) {
      Log::Error("files: cannot remove stale temporary " + p.string() + ": " + ec.message());
    }
  }
}

// Replaces the earlier listener; an empty one turns the calls off. A write that has already copied
// the old one still calls it.
void SetWrittenListener(WrittenListener listener) {
  std::lock_guard lock(FaultMutex());
  Listener() = std::move(listener);
}

void SetWriteFaultForTesting(WriteFault fault) {
  std::lock_guard lock(FaultMutex());
  Fault() = std::move(fault);
}

}  // namespace bistrova::files
