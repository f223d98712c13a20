#pragma once
// Process-wide facts the game asks of its platform: the persistent data folder, the
// target frame rate, the platform kind.
#include <filesystem>
#include <optional>
#include <string>

namespace bistrova {

class Application {
 public:
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // The device locale given on the command line (else the environment decides).
  static const std::optional<std::string>& localeOverride();
  static void SetLocaleOverride(std::optional<std::string> locale);

  // This desktop build is never Android.
  static constexpr bool IsAndroid() { return false; }
};

}  // namespace bistrova
