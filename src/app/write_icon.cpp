// Writes the game's icon, drawn by its own painter, as a PNG: run at build time for the
// installed desktop icon.
//   bistrova_write_icon OUT.png [SIZE]
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/art/app_icon.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bistrova_write_icon OUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc > 2 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "bistrova_write_icon: SIZE must be 16 to 1024\n");
    return 2;
  }
  const bistrova::SpritePtr icon = bistrova::content::AppIcon(size);
  if (!stbi_write_png(argv[1], icon->width, icon->height, 4, icon->Pixels().data(), icon->width * 4)) {
    std::fprintf(stderr, "bistrova_write_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
