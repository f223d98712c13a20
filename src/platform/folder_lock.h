#pragma once
// One game per data folder: advisory locks (flock) on the folder itself and on a lock file
// in it (the one older versions take), held for as long as the FolderLock lives. A second copy on the same folder would
// replace the first one's save temporaries while they are being written.
#include <filesystem>
#include <string>

namespace bistrova {

class FolderLock {
 public:
  enum class Status { Locked, InUse, Refused, Unlocked };

  // Takes the locks on dir (created if missing); one of the two is enough. InUse: another
  // process holds one. Refused: the lock file is a link, a folder or anything but a plain
  // file, so a copy locking through it would lock nothing. Unlocked: the folder cannot be
  // locked at all (the filesystem has no locks); the game may still run. why() says why.
  explicit FolderLock(const std::filesystem::path& dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Status status() const { return status_; }
  const std::string& why() const { return why_; }

  static constexpr const char* kFileName = "bistrova.lock";

 private:
  int fd_ = -1;
  int dirFd_ = -1;
  Status status_ = Status::Unlocked;
  std::string why_;
};

}  // namespace bistrova
