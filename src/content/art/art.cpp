/*
 * Holds one catalogue of the pictures, each a path, a size, a border and a drawing function, and
 * serves sprites from it. Registration and LazyArt hand out a sprite whose size is known and whose
 * pixels wait for first use, while GenerateArt paints at once. Both kinds of painting go through
 * Render, so they give the same pixels.
 */
#include "content/art/art.h"

#include <string>
#include <utility>

#include "content/art/art_kit.h"
#include "platform/log.h"

namespace bistrova::content {
namespace {

using art::ArtEntry;
using art::Canvas;

// The dish label: the ingredient on a round white badge with a soft ring.
void PlateBadge(Canvas& out, std::string_view food) {
  using namespace art;
  Canvas l = out.Layer();
  l.Fill(Circle({64, 64}, 60), Hex(0xc8d0e0));
  l.Fill(Circle({64, 64}, 57.5f), Paint::Linear({0, 4}, {0, 124}, Hex(0xffffff), Hex(0xeef1f6)));
  l.Fill(Ring({64, 64}, 50, 2), Hex(0xdfe4ee));
  // The offset keeps the shrunken icon centred: 64 * 0.74 + 16.64 = 64.
  constexpr float kIcon = 0.74f;
  Canvas icon(out.width(), out.height(), kIcon, {64 - 64 * kIcon, 64 - 64 * kIcon});
  DrawFood(icon, food);
  l.Draw(icon);
  out.Shadow(l, {0, 2}, 3, Color(0.1f, 0.1f, 0.2f, 0.22f));
  out.Draw(l);
}

// Built on the first call and never changed afterwards. The lazy sprites and the store's factories
// keep references to these entries, so the vector must not grow or be rebuilt once it is returned.
const std::vector<ArtEntry>& Catalogue() {
  static const std::vector<ArtEntry> entries = [] {
    std::vector<ArtEntry> e;
    for (std::string_view name : art::FoodNames())
      e.push_back({"Foodicon/" + std::string(name), 128, 128, {}, [name](Canvas& c) { art::DrawFood(c, name); }});
    for (std::string_view name : art::FoodNames())
      e.push_back(
          {"Foodicon/plateFood/" + std::string(name), 128, 128, {}, [name](Canvas& c) { PlateBadge(c, name); }});
    for (int mood : {1, 4, 5, 6})
      e.push_back(
          {"Settle/emoji_" + std::to_string(mood), 128, 128, {}, [mood](Canvas& c) { art::DrawEmoji(c, mood); }});
    art::AddInterfaceArt(e);
    return e;
  }();
  return entries;
}

SpritePtr Render(const ArtEntry& entry) {
  Canvas c(entry.width, entry.height);
  entry.draw(c);
  return c.ToSprite(entry.path, entry.border);
}

// Size and borders now, pixels when something first shows the picture.
SpritePtr Lazy(const ArtEntry& entry) {
  auto s = std::make_shared<Sprite>();
  s->name = entry.path;
  s->width = entry.width;
  s->height = entry.height;
  s->border = entry.border;
  // Holds a reference to the entry, not a copy, so only entries of Catalogue() may be passed in.
  s->painted = LazyBuffer<uint8_t>([&entry] { return Render(entry)->rgba; });
  return s;
}

}  // namespace

void RegisterArt(ResourceStore& store) {
  for (const ArtEntry& e : Catalogue())
    store.RegisterSprite(e.path, std::function<SpritePtr()>([&e] { return Lazy(e); }));
}

std::vector<std::string> ArtPaths() {
  std::vector<std::string> paths;
  for (const ArtEntry& e : Catalogue()) paths.push_back(e.path);
  return paths;
}

SpritePtr LazyArt(std::string_view path) {
  for (const ArtEntry& e : Catalogue())
    if (e.path == path) return Lazy(e);
  Log::Error("no picture drawn for \"" + std::string(path) + "\"");
  return nullptr;
}

SpritePtr GenerateArt(std::string_view path) {
  for (const ArtEntry& e : Catalogue())
    if (e.path == path) return Render(e);
  Log::Error("no picture drawn for \"" + std::string(path) + "\"");
  return nullptr;
}

}  // namespace bistrova::content
