// Writes the game's icon, drawn by its own painter, as a PNG: run at build time for the
// installed desktop icon and the web app's icons. "maskable" draws it inside the middle 80%
// of a full square of the loading screen's yellow, which a phone may cut to any shape.
//   bistrova_write_icon OUT.png [SIZE [maskable]]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/art/app_icon.h"

int main(int argc, char** argv) {
  const bool maskable = argc == 4 && std::strcmp(argv[3], "maskable") == 0;
  if (argc < 2 || argc > 4 || (argc == 4 && !maskable)) {
    std::fprintf(stderr, "usage: bistrova_write_icon OUT.png [SIZE [maskable]]\n");
    return 2;
  }
  const int size = argc > 2 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "bistrova_write_icon: SIZE must be 16 to 1024\n");
    return 2;
  }
  const bistrova::SpritePtr icon = bistrova::content::AppIcon(maskable ? size * 4 / 5 : size);
  std::vector<uint8_t> pixels(icon->Pixels().begin(), icon->Pixels().end());
  int width = icon->width, height = icon->height;
  if (maskable) {
    std::vector<uint8_t> square(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < square.size(); i += 4) {
      square[i] = 0xFF, square[i + 1] = 0xCF, square[i + 2] = 0x5C, square[i + 3] = 0xFF;
    }
    const int x0 = (size - width) / 2, y0 = (size - height) / 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        uint8_t* q = &square[(static_cast<size_t>(y + y0) * size + x + x0) * 4];
        for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((p[c] * p[3] + q[c] * (255 - p[3])) / 255);
      }
    pixels = std::move(square);
    width = height = size;
  }
  if (!stbi_write_png(argv[1], width, height, 4, pixels.data(), width * 4)) {
    std::fprintf(stderr, "bistrova_write_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
