#pragma once
// Shared pieces of the save-file tests: a private data folder per test and the first-run
// record of the file format's worked example.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/game_data.h"
#include "platform/application.h"
#include "support/scratch_dir.h"

namespace bistrova::testing_support {

// A fresh data folder (not created: saving must create what it needs) that the
// application points at while this lives.
class TempDataDir {
 public:
  TempDataDir() { Application::SetPersistentDataPath(data()); }

  std::filesystem::path data() const { return root_.path() / "data"; }

 private:
  ScratchDir root_{"bistrova-save-test"};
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
