#include "app/window/mesh_detail.h"

#include <algorithm>
#include <cmath>

#include "app/window/mesh_builder.h"

namespace bistrova::window {

int SegmentsOnScreen(MeshShape shape, Vec3 size, float cornerRadius, int asked, float unitPixels) {
  const int most = ClampSegments(asked);
  if (!(unitPixels > 0) || !std::isfinite(unitPixels)) return most;
  // The radius of the curve the segments follow, in pixels: round shapes turn about their y axis.
  float radius = 0.5f * std::max(size.x, size.z);
  if (shape == MeshShape::Sphere) radius = 0.5f * std::max({size.x, size.y, size.z});
  if (shape == MeshShape::RoundedBox) radius = std::min(cornerRadius, 0.5f * std::min({size.x, size.y, size.z}));
  const float pixels = radius * unitPixels;
  // Large shapes keep all they asked for: they are few, and where two of them meet (hair on a
  // head) the line they cut follows their facets.
  if (!std::isfinite(pixels) || pixels >= kFullDetailPixels) return most;
  // A circle of r pixels drawn with n chords strays by r * pi^2 / (2 n^2) pixels: n = pi sqrt(r)
  // keeps that within half a pixel, below what the edge's own stair steps show. A rounded box
  // spends an eighth of its segments on each corner's quarter circle.
  const float wanted = kPi * std::sqrt(std::max(pixels, 0.0f)) * (shape == MeshShape::RoundedBox ? 2.0f : 1.0f);
  const float step = shape == MeshShape::RoundedBox ? 8.0f : 4.0f;  // its corners take whole eighths
  const int stepped = static_cast<int>(std::ceil(wanted / step) * step);
  return std::clamp(stepped, std::min(kMinRoundSegments, most), most);
}

int SegmentsKept(int kept, MeshShape shape, Vec3 size, float cornerRadius, int asked, float unitPixels) {
  auto at = [&](float pixels) { return SegmentsOnScreen(shape, size, cornerRadius, asked, pixels); };
  // Fewer segments go with smaller sizes: the band's ends bound what may be kept.
  if (kept > 0 && kept >= at(unitPixels * (1 - kDetailBand)) && kept <= at(unitPixels * (1 + kDetailBand))) return kept;
  return at(unitPixels);
}

}  // namespace bistrova::window
