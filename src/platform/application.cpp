/*
 * Keeps the settings in function-local statics, each created on first use, so code running during
 * static initialisation can already read them; the path and locale getters return references to
 * these same objects, so a later set shows through.
 */
#include "platform/application.h"

namespace bistrova {
namespace {
std::filesystem::path& DataPath() {
  static std::filesystem::path path = std::filesystem::temp_directory_path() / "bistrova-data";
  return path;
}
int& FrameRate() {
  static int fps = 60;
  return fps;
}
std::optional<std::string>& Locale() {
  static std::optional<std::string> locale;
  return locale;
}
}  // namespace

const std::filesystem::path& Application::persistentDataPath() { return DataPath(); }
void Application::SetPersistentDataPath(std::filesystem::path path) { DataPath() = std::move(path); }
int Application::targetFrameRate() { return FrameRate(); }
const std::optional<std::string>& Application::localeOverride() { return Locale(); }
void Application::SetLocaleOverride(std::optional<std::string> locale) { Locale() = std::move(locale); }
// Zero and negative rates fall back to 60.
void Application::SetTargetFrameRate(int fps) { FrameRate() = fps > 0 ? fps : 60; }

}  // namespace bistrova
