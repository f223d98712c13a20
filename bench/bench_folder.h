#pragma once
// A scratch folder on real disk (not tmpfs, so fsync costs what it does for players),
// removed when the benchmark ends.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bistrova::bench {

class Folder {
 public:
  explicit Folder(const std::string& stem) {
    std::string tmpl = "/var/tmp/" + stem + "-XXXXXX";
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::filesystem::path path;
};

}  // namespace bistrova::bench
