// Draws the web app's icons with the game's own painter: the shop's sandwich on a warm
// tile, full-bleed. The maskable icon keeps the sandwich inside the centre circle that
// launchers may crop to. Usage: web_icons OUT_DIR
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window/screenshot.h"
#include "content/art/art_kit.h"
#include "content/art/painter.h"

namespace {

using namespace bistrova;
using namespace bistrova::art;

bool WriteIcon(const std::filesystem::path& file, int size, float sandwichShare) {
  Canvas c(size, size, size / 256.0f);
  c.Fill(RoundRect({128, 128}, {128, 128}, 0),
         Paint::Linear({0, 0}, {0, 256}, Color::Hex(0xFBE3BC), Color::Hex(0xF0BF7E)));
  c.Fill(Circle({128, 134}, 100 * sandwichShare / 0.7f), Paint::Radial({128, 110}, 110, Color::Hex(0xFFF4DF),
                                                                        Color::Hex(0xF9D9A6)));
  // The sandwich is drawn on its own 256-unit square, scaled into the middle of the tile.
  const float scale = size / 256.0f * sandwichShare;
  Canvas sandwich(size, size, scale, {size * (1 - sandwichShare) / 2, size * (1 - sandwichShare) / 2});
  DrawSandwich(sandwich);
  c.Shadow(sandwich, {0, 6}, 8, Color{0.35f, 0.18f, 0.05f, 0.35f});
  c.Draw(sandwich);
  const SpritePtr sprite = c.ToSprite("icon");
  // WritePng takes rows bottom first, as GL reads them.
  std::vector<uint8_t> rows(sprite->rgba.size());
  const size_t row = static_cast<size_t>(size) * 4;
  for (int y = 0; y < size; ++y) std::memcpy(&rows[y * row], &sprite->rgba[(size - 1 - y) * row], row);
  std::string error;
  if (!window::WritePng(file, size, size, rows, &error)) {
    std::fprintf(stderr, "web_icons: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_icons OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  const bool ok = WriteIcon(dir / "icon-192.png", 192, 0.72f) && WriteIcon(dir / "icon-512.png", 512, 0.72f) &&
                  WriteIcon(dir / "icon-maskable-512.png", 512, 0.56f);
  return ok ? 0 : 1;
}
