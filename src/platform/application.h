#pragma once
// Process-wide facts the game asks of its platform: the persistent data folder, the
// target frame rate, the platform kind.
#include <filesystem>

namespace bistrova {

class Application {
 public:
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // This desktop build is never Android.
  static constexpr bool IsAndroid() { return false; }
};

}  // namespace bistrova
