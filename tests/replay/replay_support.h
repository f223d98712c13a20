#pragma once
// Runs of the game binary on scratch folders for the replay and progress-file tests, and
// the files they leave.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lifecycle/game_process.h"
#include "support/scratch_dir.h"

namespace bistrova::testing_support {

namespace fs = std::filesystem;

struct Ran {
  std::optional<int> code;
  std::string out, err;
};

inline std::optional<std::string> Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Spit(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Every file under a folder with its bytes (the lock file aside, which only says a copy ran).
inline std::map<std::string, std::string> Tree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().filename() != "bistrova.lock")
      files[fs::relative(e.path(), dir).string()] = *Slurp(e.path());
  return files;
}

class BinaryTest : public ::testing::Test {
 public:
  const fs::path& root() const { return root_.path(); }
  fs::path Save(const fs::path& data) const { return data / "game_SaveData" / "Bistrova.text"; }
  fs::path PrefsFile(const fs::path& data) const { return data / "prefs.json"; }

  Ran Run(std::vector<std::string> args, std::chrono::seconds guard = std::chrono::seconds{120}) {
    args.insert(args.begin(), BISTROVA_BINARY);
    const fs::path err = root() / ("run" + std::to_string(++runs_) + ".err");
    testing_process::GameProcess game(std::move(args), err);
    Ran r;
    r.code = game.Wait(guard);
    r.out = game.Stdout();
    r.err = game.Stderr();
    return r;
  }

 private:
  ScratchDir root_{"bistrova-replay"};
  int runs_ = 0;
};

}  // namespace bistrova::testing_support
