#include "app/window/window_placement.h"

#include <algorithm>

#include "platform/prefs.h"

namespace bistrova::window {

namespace {

constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
// Title bar and borders that the usable area does not yet leave out.
constexpr int kFrameAllowance = 40;
constexpr int kSmallest = 160;
constexpr int kLargest = 16384;

// A size outside what --window allows is never stored, nor used when a file holds one.
int Side(int pixels) { return std::clamp(pixels, kSmallest, kLargest); }

bool Fits(const Placement& p, const Area& a) {
  if (p.width > a.width || p.height > a.height) return false;
  // Without a full position the system centres the window, so the size check above is enough.
  if (!p.x || !p.y) return true;
  return *p.x >= a.x && *p.y >= a.y && *p.x + p.width <= a.x + a.width && *p.y + p.height <= a.y + a.height;
}

}  // namespace

Placement FitPortrait(const Area& usable) {
  const int h = std::max(kSmallest, usable.height - kFrameAllowance);
  const int w = std::max(kSmallest, usable.width);
  Placement p;
  // Whole multiples of the shape keep it exact.
  const int unit = std::max(1, std::min(w / kShapeWidth, h / kShapeHeight));
  // A usable area of 1920 by 1080 gives h = 1040 and unit = min(213, 65) = 65, so the window is
  // 585 by 1040.
  p.width = unit * kShapeWidth;
  p.height = unit * kShapeHeight;
  return p;
}

Placement ChoosePlacement(const std::optional<Placement>& requested, const std::optional<Placement>& remembered,
                          const std::optional<Area>& usable) {
  if (requested) return *requested;
  // With no known usable area there is nothing to check against, and the remembered placement is
  // taken as it is.
  if (remembered && (!usable || Fits(*remembered, *usable))) return *remembered;
  if (remembered && usable) {
    // The display got smaller: keep the size when it still fits, centred.
    Placement p = *remembered;
    p.x.reset();
    p.y.reset();
    if (Fits(p, *usable)) return p;
  }
  if (usable) return FitPortrait(*usable);
  return {};
}

std::optional<Placement> RememberedPlacement(const Prefs& prefs) {
  if (!prefs.HasKey(kWidth) || !prefs.HasKey(kHeight)) return std::nullopt;
  Placement p;
  p.width = Side(prefs.GetInt(kWidth));
  p.height = Side(prefs.GetInt(kHeight));
  if (prefs.HasKey(kX) && prefs.HasKey(kY)) {
    p.x = prefs.GetInt(kX);
    p.y = prefs.GetInt(kY);
  }
  return p;
}

void RememberPlacement(Prefs& prefs, const Placement& asked) {
  Placement placement = asked;
  placement.width = Side(asked.width);
  placement.height = Side(asked.height);
  // Compared with what the file holds as it is, so a size stored out of range is mended.
  auto same = [&](const char* key, std::optional<int> value) {
    return value ? prefs.HasKey(key) && prefs.GetInt(key) == *value : !prefs.HasKey(key);
  };
  if (same(kWidth, placement.width) && same(kHeight, placement.height) &&
      (!placement.x || !placement.y || (same(kX, placement.x) && same(kY, placement.y))))
    return;
  prefs.SetInt(kWidth, placement.width);
  prefs.SetInt(kHeight, placement.height);
  if (placement.x && placement.y) {
    prefs.SetInt(kX, *placement.x);
    prefs.SetInt(kY, *placement.y);
  }
}

}  // namespace bistrova::window
