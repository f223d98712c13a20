#include "platform/shortest_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace bistrova {
namespace {

std::string StandardText(float v) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// The texts today's save files hold for these values, byte for byte.
TEST(ShortestFloat, WritesTheTextsSavedSoFar) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {1.5f, "1.5"},
      {600.0f, "600"},
      {10000.0f, "10000"},
      {100000.0f, "1e+05"},
      {123456.0f, "123456"},
      {123456.789f, "123456.79"},
      {1.2345679e11f, "123456790528"},
      {16777216.0f, "16777216"},
      {1e20f, "1e+20"},
      {0.001f, "0.001"},
      {0.0001f, "1e-04"},
      {0.00012345f, "0.00012345"},
      {1e-5f, "1e-05"},
      {1e-7f, "1e-07"},
      {-2.0f, "-2"},
      {3.4e38f, "3.4e+38"},
      {std::bit_cast<float>(0x15ae43fdu), "7.038531e-26"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::min(), "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestFloat(c.value), c.text) << c.text;
    EXPECT_EQ(StandardText(c.value), c.text) << "the standard library disagrees on " << c.text;
  }
}

// Across the whole range (every 1021st bit pattern, both signs) the text is the standard
// library's, so a save written by any build has the same bytes.
TEST(ShortestFloat, MatchesTheStandardLibraryAcrossTheRange) {
  int checked = 0, differing = 0;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 1021) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isfinite(v)) continue;
    ++checked;
    const std::string ours = ShortestFloat(v), theirs = StandardText(v);
    if (ours != theirs && ++differing <= 10) ADD_FAILURE() << std::hex << bits << ": " << ours << " vs " << theirs;
  }
  EXPECT_EQ(differing, 0) << "of " << checked;
}

}  // namespace
}  // namespace bistrova
