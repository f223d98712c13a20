// Writes the procedural pictures into one PNG grid, on a checker that shows transparency.
//   art_sheet [out.png] [path prefix] [row width in pixels] [zoom]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/art/art.h"

// Collects the pictures whose path starts with the prefix, places them in rows, then paints the
// checker and blends the pictures over it before writing the PNG. Placement comes first because
// the image size is known only once the last row is filled. spots[i] belongs to sprites[i], so
// both lists must keep the same order. The exit code is 1 when nothing matches or the file cannot
// be written.
int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "art_sheet.png";
  const std::string prefix = argc > 2 ? argv[2] : "";
  // Text that is not a number reads as 0 and so ends up at the lower limit, here 256 and for the
  // zoom 1.
  const int rowWidth = argc > 3 ? std::max(256, std::atoi(argv[3])) : 1360;
  const int zoom = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, 8) : 1;
  constexpr int kGap = 8;
  std::vector<bistrova::SpritePtr> sprites;
  // Searching backwards from position 0 can match only at the start, and an empty prefix matches
  // every path.
  for (const std::string& path : bistrova::content::ArtPaths())
    if (path.rfind(prefix, 0) == 0)
      if (auto s = bistrova::content::GenerateArt(path)) sprites.push_back(s);
  if (sprites.empty()) {
    std::fprintf(stderr, "no pictures match \"%s\"\n", prefix.c_str());
    return 1;
  }
  // Flow layout: left to right, a new row when the next one does not fit.
  struct Spot {
    int x, y;
  };
  std::vector<Spot> spots;
  int x = kGap, y = kGap, rowHeight = 0, width = 0;
  for (const auto& s : sprites) {
    const int sw = s->width * zoom, sh = s->height * zoom;
    // The second condition keeps a picture wider than the row from opening a new row when it is
    // already first in one.
    if (x + sw + kGap > rowWidth && x > kGap) x = kGap, y += rowHeight + kGap, rowHeight = 0;
    spots.push_back({x, y});
    x += sw + kGap;
    // x already includes the gap after the picture, so the widest row brings its own right margin.
    width = std::max(width, x);
    rowHeight = std::max(rowHeight, sh);
  }
  const int height = y + rowHeight + kGap;
  std::vector<unsigned char> img(static_cast<size_t>(width) * height * 4);
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      const bool dark = ((px / 8) + (py / 8)) % 2 == 0;
      unsigned char* p = &img[(static_cast<size_t>(py) * width + px) * 4];
      p[0] = dark ? 150 : 178, p[1] = dark ? 170 : 196, p[2] = dark ? 196 : 222, p[3] = 255;
    }
  for (size_t i = 0; i < sprites.size(); ++i) {
    const auto& s = *sprites[i];
    // Zoomed pixels stay square, to judge the edges.
    for (int py = 0; py < s.height * zoom; ++py)
      for (int px = 0; px < s.width * zoom; ++px) {
        const int sx = px / zoom, sy = py / zoom;
        const unsigned char* sp = &s.rgba[(static_cast<size_t>(sy) * s.width + sx) * 4];
        unsigned char* dp = &img[(static_cast<size_t>(spots[i].y + py) * width + spots[i].x + px) * 4];
        const int a = sp[3];
        // Adding 127 rounds to nearest: 200 at alpha 128 over 150 gives 44777 / 255 = 175. Only
        // the colours are written, so the sheet stays opaque.
        for (int c = 0; c < 3; ++c) dp[c] = static_cast<unsigned char>((sp[c] * a + dp[c] * (255 - a) + 127) / 255);
      }
  }
  if (!stbi_write_png(out.c_str(), width, height, 4, img.data(), width * 4)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%zu pictures -> %s\n", sprites.size(), out.c_str());
  return 0;
}
