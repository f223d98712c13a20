#pragma once
// One game per data folder: an advisory lock (flock) on a lock file in the folder, held
// for as long as the FolderLock lives. A second copy on the same folder would replace the
// first one's save temporaries while they are being written.
#include <filesystem>
#include <string>

namespace bistrova {

class FolderLock {
 public:
  enum class Status { Locked, InUse, Unlocked };

  // Takes the lock on dir (created if missing). InUse: another process holds it. Unlocked:
  // the folder cannot be locked at all (no lock file can be made there, or the filesystem
  // has no locks); the game may still run, and the reason is in why().
  explicit FolderLock(const std::filesystem::path& dir);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Status status() const { return status_; }
  const std::string& why() const { return why_; }

  static constexpr const char* kFileName = "bistrova.lock";

 private:
  int fd_ = -1;
  Status status_ = Status::Unlocked;
  std::string why_;
};

}  // namespace bistrova
