#pragma once
// Small helpers shared by the file-layer tests: a scratch folder, folder listings, and a
// throw-away tmpfs for the read-only and full-disk cases.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace bistrova::testing_io {

namespace fs = std::filesystem;

// Named for these tests' folders in the temporary folder.
class ScratchDir : public testing_support::ScratchDir {
 public:
  ScratchDir() : testing_support::ScratchDir("bistrova-io") {}
};

inline std::vector<std::string> NamesIn(const fs::path& dir, const std::string& containing = "") {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string n = e.path().filename().string();
    if (n.find(containing) != std::string::npos) names.push_back(n);
  }
  return names;
}

inline std::vector<std::string> TempsIn(const fs::path& dir) { return NamesIn(dir, ".tmp-"); }

// A tmpfs over dir for as long as this lives. Needs root; mounts go into a private mount
// namespace when possible so a crashed test leaves nothing mounted behind.
class TmpfsMount {
 public:
  TmpfsMount(const fs::path& dir, const std::string& options) : dir_(dir) {
    if (::geteuid() != 0) {
      why_ = "mounting a tmpfs needs root";
      return;
    }
    static const bool privateNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    (void)privateNamespace;
    if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  bool RemountReadOnly() {
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0) return true;
    why_ = std::string("cannot remount read-only: ") + std::strerror(errno);
    return false;
  }

 private:
  fs::path dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace bistrova::testing_io
