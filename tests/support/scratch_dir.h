#pragma once
// A fresh folder of its own under the system's temporary folder, removed with all it
// holds when this goes. Tests that run side by side never share one.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bistrova::testing_support {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& stem = "bistrova-test") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Empty when the folder could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bistrova::testing_support
