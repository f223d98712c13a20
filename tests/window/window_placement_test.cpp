// Where the window opens: asked for, remembered, or the largest portrait window that fits.
#include "app/window/window_placement.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/prefs.h"

namespace bistrova::window {
namespace {

TEST(WindowPlacement, FitsThePortraitShapeIntoTheUsableArea) {
  struct Case {
    Area usable;
    int w, h;
  };
  const Case cases[] = {
      {{0, 0, 1366, 728}, 387, 688},     // a small laptop less its panel
      {{0, 27, 1920, 1053}, 567, 1008},  // full HD less a top bar
      {{0, 0, 2560, 1400}, 765, 1360},
      {{0, 0, 800, 2000}, 792, 1408},  // a tall portrait monitor: the width decides
  };
  for (const Case& c : cases) {
    const Placement p = FitPortrait(c.usable);
    EXPECT_EQ(p.width, c.w);
    EXPECT_EQ(p.height, c.h);
    EXPECT_EQ(p.width * kShapeHeight, p.height * kShapeWidth);
    EXPECT_LE(p.height, c.usable.height);
  }
}

TEST(WindowPlacement, AskedForBeatsRememberedWhichBeatsTheFit) {
  const Area usable{0, 0, 1920, 1080};
  const Placement asked{800, 600, {}, {}};
  const Placement remembered{500, 900, 100, 50};
  EXPECT_EQ(ChoosePlacement(asked, remembered, usable).width, 800);
  const Placement back = ChoosePlacement(std::nullopt, remembered, usable);
  EXPECT_EQ(back.width, 500);
  EXPECT_EQ(back.x, 100);
  EXPECT_EQ(back.y, 50);
  // Left off screen on a display that has since shrunk: same size, centred.
  const Placement moved = ChoosePlacement(std::nullopt, Placement{500, 900, 1500, 100}, usable);
  EXPECT_EQ(moved.width, 500);
  EXPECT_FALSE(moved.x.has_value());
  // Too large for the display now: the fit.
  EXPECT_EQ(ChoosePlacement(std::nullopt, Placement{900, 1600, 0, 0}, usable).height, FitPortrait(usable).height);
}

TEST(WindowPlacement, IsRememberedUnderKeysOfItsOwn) {
  const auto file = std::filesystem::temp_directory_path() / ("bistrova-placement-" + std::to_string(::getpid()));
  std::filesystem::remove_all(file);
  {
    Prefs prefs(file / "prefs.json");
    prefs.SetInt("table0", 2);
    EXPECT_FALSE(RememberedPlacement(prefs).has_value());
    RememberPlacement(prefs, {540, 960, 10, 20});
  }
  Prefs again(file / "prefs.json");
  const auto p = RememberedPlacement(again);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->width, 540);
  EXPECT_EQ(p->height, 960);
  EXPECT_EQ(p->x, 10);
  EXPECT_EQ(p->y, 20);
  EXPECT_EQ(again.GetInt("table0"), 2);
  // Sizes outside 160 to 16384 are clamped, in a file of another program's and when stored
  // (a resize storm can report a window below the smallest).
  struct Case {
    int stored, read;
  };
  for (const Case c : {Case{20, 160}, Case{-5, 160}, Case{159, 160}, Case{16385, 16384}, Case{2000000000, 16384}}) {
    again.SetInt("windowWidth", c.stored);
    ASSERT_TRUE(RememberedPlacement(again).has_value()) << c.stored;
    EXPECT_EQ(RememberedPlacement(again)->width, c.read) << c.stored;
    RememberPlacement(again, {c.stored, 960, 10, 20});
    EXPECT_EQ(again.GetInt("windowWidth"), c.read) << c.stored;
  }
  std::filesystem::remove_all(file);
}

}  // namespace
}  // namespace bistrova::window
