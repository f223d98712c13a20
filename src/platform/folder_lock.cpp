#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files.h"

namespace bistrova {

FolderLock::FolderLock(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kFileName;
  if (!files::EnsureDir(dir)) {
    why_ = "cannot create " + dir.string();
    return;
  }
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  // A read-only folder that already has the lock file can still be locked through it.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd_ < 0) {
    why_ = "cannot open " + file.string() + ": " + std::error_code(errno, std::generic_category()).message();
    return;
  }
  int rc;
  while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc == 0) {
    status_ = Status::Locked;
    return;
  }
  const int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (err == EWOULDBLOCK) {
    status_ = Status::InUse;
    why_ = dir.string() + " is in use by another copy of the game";
    return;
  }
  why_ = "cannot lock " + file.string() + ": " + std::error_code(err, std::generic_category()).message();
}

FolderLock::~FolderLock() {
  // Closing drops the lock; the file stays, so a copy waiting on it never locks a twin.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace bistrova
