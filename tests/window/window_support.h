#pragma once
// Display handling for the window tests, and a decoded screenshot to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bistrova::window::testing {

enum class DisplayCheck { Run, RanElsewhere, Unavailable };

inline bool HasDisplayEnv() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}

// With a display the test runs here. Without one it runs again in a child of this binary
// on a private Xvfb display (just this test), whose verdict becomes this test's.
inline DisplayCheck NeedDisplay(std::string* why) {
  if (HasDisplayEnv()) return DisplayCheck::Run;
  if (std::getenv("BISTROVA_WINDOW_TEST_CHILD")) {
    *why = "no display even under Xvfb";
    return DisplayCheck::Unavailable;
  }
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    *why = "no display and no Xvfb (install xvfb, or set DISPLAY)";
    return DisplayCheck::Unavailable;
  }
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The server picks its own free display number, so tests side by side never collide.
  const std::string cmd = "BISTROVA_WINDOW_TEST_CHILD=1 '" BISTROVA_WITH_XVFB "' '" + self + "' --gtest_filter='" +
                          info->test_suite_name() + "." + info->name() + "' 2>&1";
  std::string output;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int status = pclose(p);
    EXPECT_EQ(status, 0) << "under Xvfb:\n" << output;
    if (output.find("[  SKIPPED ]") != std::string::npos && output.find("[  PASSED  ] 0") != std::string::npos) {
      *why = "skipped under Xvfb:\n" + output;
      return DisplayCheck::Unavailable;
    }
  } else {
    ADD_FAILURE() << "cannot start " BISTROVA_WITH_XVFB;
  }
  return DisplayCheck::RanElsewhere;
}

#define BISTROVA_NEED_DISPLAY()                                     \
  do {                                                              \
    std::string why_;                                               \
    switch (::bistrova::window::testing::NeedDisplay(&why_)) {      \
      case ::bistrova::window::testing::DisplayCheck::Run:          \
        break;                                                      \
      case ::bistrova::window::testing::DisplayCheck::RanElsewhere: \
        return;                                                     \
      case ::bistrova::window::testing::DisplayCheck::Unavailable:  \
        GTEST_SKIP() << why_;                                       \
    }                                                               \
  } while (0)

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first

  // y counted from the bottom, as screen points are.
  Color At(int x, int yFromBottom) const {
    const size_t i = (static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1};
  }
  static float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
  // Variance of the luma over the whole picture.
  double LumaVariance() const {
    double sum = 0, sq = 0;
    const size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i) {
      double l = 0.299 * rgb[i * 3] + 0.587 * rgb[i * 3 + 1] + 0.114 * rgb[i * 3 + 2];
      sum += l;
      sq += l * l;
    }
    const double mean = sum / n;
    return sq / n - mean * mean;
  }
  // Share of pixels in [x0, x1) x [y0, y1) (from the bottom) darker than luma.
  double DarkShare(int x0, int y0, int x1, int y1, float luma) const {
    int dark = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
        ++all;
        if (Luma(At(x, y)) < luma) ++dark;
      }
    return all ? static_cast<double>(dark) / all : 0;
  }
};

Picture LoadPng(const std::filesystem::path& path);

}  // namespace bistrova::window::testing
