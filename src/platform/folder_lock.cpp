#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files.h"

namespace bistrova {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// 0, or the errno of a failed non-blocking exclusive flock.
int LockNow(int fd) {
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  return rc == 0 ? 0 : errno;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kFileName;
  if (!files::EnsureDir(dir)) {
    why_ = "cannot create " + dir.string();
    return;
  }
  const std::string inUse = dir.string() + " is in use by another copy of the game";
  // The folder itself is locked first: no file put in its place can sidestep that lock.
  dirFd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int dirErr = dirFd_ < 0 ? errno : LockNow(dirFd_);
  if (dirErr == EWOULDBLOCK) {
    status_ = Status::InUse;
    why_ = inUse;
    return;
  }
  const bool folderLocked = dirErr == 0;

  // The lock file as well, which older versions lock. Never through a link, and only a plain
  // file: a link to /dev/null or a folder there would lock nothing.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  // A read-only folder that already has the lock file can still be locked through it.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  const int openErr = fd_ < 0 ? errno : 0;
  struct stat st {};
  if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    status_ = Status::Refused;
    why_ = file.string() + " is not a plain file; remove it to play on this folder";
    return;
  }
  if (openErr == ELOOP || openErr == EISDIR || openErr == ENXIO) {
    status_ = Status::Refused;
    why_ = file.string() +
           (openErr == ELOOP    ? " is a symbolic link"
            : openErr == EISDIR ? " is a folder"
                                : " is a device") +
           ", not a plain file; remove it to play on this folder";
    return;
  }
  if (fd_ >= 0) {
    const int err = LockNow(fd_);
    if (err == EWOULDBLOCK) {
      status_ = Status::InUse;
      why_ = inUse;
      return;
    }
    if (err == 0 || folderLocked) {
      status_ = Status::Locked;
      return;
    }
    why_ = "cannot lock " + file.string() + ": " + ErrnoText(err);
    return;
  }
  // The file cannot be used (another user's, say): the folder's own lock stands for it.
  if (folderLocked) {
    status_ = Status::Locked;
    return;
  }
  why_ = "cannot open " + file.string() + ": " + ErrnoText(openErr);
}

FolderLock::~FolderLock() {
  // Closing drops the lock; the file stays, so a copy waiting on it never locks a twin.
  if (fd_ >= 0) ::close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
}

}  // namespace bistrova
