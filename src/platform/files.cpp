/*
 * Finds the data folder and reads, replaces and sets aside the files in it. Writes go through
 * WriteFileAtomic, which builds a temporary beside the target and renames it into place; KeepCopy
 * uses the same path, while MoveAside renames the file itself. Each temporary's name sits in a
 * shared in-flight set for as long as it is being written, and CleanStaleTemps skips names found
 * there. The write hook and the written listener are process-wide, share one mutex, and are copied
 * out under it before being called.
 */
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

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  static std::atomic<unsigned long> counter{0};
  const fs::path dir = FolderOf(path);
  const fs::path temp =
      dir / (path.filename().string() + kTempMarker + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  {
    // Registered before the file exists, so a cleanup can never see the file without also finding
    // its name here.
    std::lock_guard lock(InFlightMutex());
    InFlight().insert(temp.filename().string());
  }
  // Names the stage under way, for the error line; null means that every stage so far succeeded.
  // The later stages test it to decide whether to go on.
  const char* step = "create temporary";
  // True while the temporary exists and is ours to remove. If O_EXCL refuses because the name
  // exists, it stays false and that file is left alone.
  bool created = false;
  int err = 0;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    created = true;
    WriteFault fault;
    {
      // Copied under the lock and called outside it, so a hook that sets hooks itself does not
      // deadlock.
      std::lock_guard lock(FaultMutex());
      fault = Fault();
    }
    step = "write";
    if (fault && !fault(path)) {
      errno = ENOSPC;
    } else if (WriteAll(fd, bytes)) {
      step = "fsync";
      int rc;
      while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
      }
      if (rc == 0) step = nullptr;
    }
  }
  // Saved now because close and unlink may overwrite errno.
  if (step) err = errno;
  if (fd >= 0) {
    // close can report a deferred write error (network filesystems); it must not be lost.
    if (::close(fd) != 0 && !step) {
      step = "close";
      err = errno;
    }
  }
  if (!step) {
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      step = "rename";
      err = errno;
    } else {
      // The temporary's name is gone after the rename, so there is nothing left to unlink.
      created = false;
      if (int derr = SyncDir(dir); derr != 0) {
        // The new contents are in place but might not survive a power cut: say so.
        step = "sync folder";
        err = derr;
      }
    }
  }
  if (created) ::unlink(temp.c_str());
  {
    // Unregistered only after the rename or unlink, so the name is protected for the file's whole
    // life.
    std::lock_guard lock(InFlightMutex());
    InFlight().erase(temp.filename().string());
  }
  if (step) {
    Log::Error("files: cannot write " + path.string() + " (" + step + "): " + ErrnoText(err));
    return false;
  }
  // Reached only when every stage succeeded, the folder sync included.
  WrittenListener listener;
  {
    std::lock_guard lock(FaultMutex());
    listener = Listener();
  }
  if (listener) listener(path);
  return true;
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

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view reason) {
  const fs::path dir = FolderOf(path);
  const std::string base = path.filename().string() + ".bad-" + Stamp();
  // Tries the plain name first, then "-1" up to "-999".
  for (int n = 0; n < 1000; ++n) {
    fs::path target = dir / (n == 0 ? base : base + "-" + std::to_string(n));
    // Never replace an earlier bad file: it holds the player's bytes too.
    int rc = RenameNoReplace(path, target);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      std::error_code ec;
      if (fs::exists(target, ec)) continue;
      rc = ::rename(path.c_str(), target.c_str());
    }
    if (rc == 0) {
      // The move counts as done whatever the folder sync returns.
      SyncDir(dir);
      Log::Error("files: " + path.string() + " " + std::string(reason) + "; moved aside to " + target.string());
      return target;
    }
    // Only a taken name is worth another suffix; any other error would meet the next name as well.
    if (errno == EEXIST) continue;
    Log::Error("files: " + path.string() + " " + std::string(reason) + "; cannot move it aside: " + ErrnoText(errno));
    return std::nullopt;
  }
  Log::Error("files: " + path.string() + " " + std::string(reason) + "; cannot move it aside: too many bad copies");
  return std::nullopt;
}

// The copy is an ordinary atomic write, so the written listener hears of it too.
std::optional<fs::path> KeepCopy(const fs::path& path, std::string_view bytes, std::string_view reason) {
  const fs::path dir = FolderOf(path);
  const std::string base = path.filename().string() + ".bad-" + Stamp();
  for (int n = 0; n < 1000; ++n) {
    fs::path target = dir / (n == 0 ? base : base + "-" + std::to_string(n));
    // The status is taken without following links, so even a link to nowhere counts as a taken
    // name.
    std::error_code ec;
    // Never replace an earlier bad file: it holds the player's bytes too.
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    // A failed write ends the search, since the name was free and another would not help.
    // WriteFileAtomic has already logged the cause.
    if (!WriteFileAtomic(target, bytes)) break;
    Log::Error("files: " + path.string() + " " + std::string(reason) + "; kept a copy as " + target.string());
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
