#pragma once
// Shared pieces of the save-file tests: a private data folder per test and the first-run
// record of the file format's worked example.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/game_data.h"
#include "platform/application.h"

namespace bistrova::testing_support {

// A fresh data folder (not created: saving must create what it needs) that the
// application points at while this lives.
class TempDataDir {
 public:
  TempDataDir() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("bistrova-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    data_ = root_ / "data";
    Application::SetPersistentDataPath(data_);
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& data() const { return data_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path data_;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Spit(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A first-run record after the first order has been drawn.
inline GameData FirstRunRecord() {
  GameData d = GameData::Packaged();
  d.foodCountNum = {0, 1};
  d.lineUpMark = {3, 0, 5, 1};
  return d;
}

}  // namespace bistrova::testing_support
