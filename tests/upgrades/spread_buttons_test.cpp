// Pushing the build view's buttons apart on the screen.
#include "upgrades/spread_buttons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bistrova {
namespace {

// wanted holds the button centres. held marks the ones that must not move; an index beyond its end
// counts as not held, so an empty list holds none.
struct Spread {
  const char* name;
  std::vector<Vec2> wanted;
  std::vector<bool> held;
};

TEST(SpreadButtons, OverlappingButtonsEndAGapApartAndHeldOnesStay) {
  // Two buttons are clear of each other once their centres are 78 + 9 = 87 apart on at least one
  // axis; the other axis may then overlap freely.
  constexpr float kSize = 78, kGap = 9;
  const Spread cases[] = {
      {"apart already", {{0, 0}, {100, 0}, {0, 100}}, {}},
      {"side by side", {{0, 0}, {40, 5}}, {}},
      {"one on another", {{10, 10}, {10, 10}}, {}},
      {"a row of five", {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}}, {}},
      {"a cluster", {{0, 0}, {30, 20}, {-25, 30}, {5, -35}, {40, -30}}, {}},
      {"the tapped one stays", {{0, 0}, {30, 20}, {-25, 30}}, {false, true, false}},
  };
  for (const Spread& c : cases) {
    const std::vector<Vec2> sizes(c.wanted.size(), {kSize, kSize});
    const std::vector<Vec2> at = SpreadButtons::Apart(c.wanted, sizes, kGap, c.held);
    ASSERT_EQ(at.size(), c.wanted.size()) << c.name;
    // True when some pair starts closer than 87 on both axes. Without such a pair nothing may move
    // at all, as in the first case, where the centres are 100 apart; with one, only the held
    // buttons are pinned to their wanted place.
    bool touching = false;
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t j = 0; j < at.size(); ++j)
        if (i != j && std::abs(c.wanted[i].x - c.wanted[j].x) < kSize + kGap &&
            std::abs(c.wanted[i].y - c.wanted[j].y) < kSize + kGap)
          touching = true;
    for (size_t i = 0; i < at.size(); ++i) {
      if (!touching || (i < c.held.size() && c.held[i])) {
        EXPECT_FLOAT_EQ(at[i].x, c.wanted[i].x) << c.name << " #" << i;
        EXPECT_FLOAT_EQ(at[i].y, c.wanted[i].y) << c.name << " #" << i;
      }
      for (size_t j = i + 1; j < at.size(); ++j)
        EXPECT_TRUE(std::abs(at[i].x - at[j].x) >= kSize + kGap || std::abs(at[i].y - at[j].y) >= kSize + kGap)
            << c.name << ": #" << i << " and #" << j << " closer than the gap";
    }
  }
}

}  // namespace
}  // namespace bistrova
