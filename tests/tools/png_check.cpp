// png_check FILE [MIN_VARIANCE]: prints the picture's size, luma variance and number of
// distinct colours; exits 0 when it is a readable picture with some variety in it (not one
// flat colour), 1 otherwise. Used by the window smoke test.
#include <cstdio>
#include <cstdlib>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_check FILE [MIN_VARIANCE]\n");
    return 2;
  }
  const double minVariance = argc > 2 ? std::atof(argv[2]) : 100.0;
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &channels, 3);
  if (!px) {
    std::fprintf(stderr, "png_check: %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  double sum = 0, sq = 0;
  std::set<unsigned> colours;
  const size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = px + i * 3;
    const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += l;
    sq += l * l;
    if (colours.size() < 100000) colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
  }
  stbi_image_free(px);
  const double mean = n ? sum / n : 0, variance = n ? sq / n - mean * mean : 0;
  std::printf("%s: %dx%d, luma variance %.1f, %zu colours\n", argv[1], w, h, variance, colours.size());
  return variance >= minVariance && colours.size() > 16 ? 0 : 1;
}
