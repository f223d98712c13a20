// Font look-up in the browser: the page ships one subset face per script (only the characters
// the game's texts use), preloaded into the virtual file system under /fonts.
#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>

#include "app/text/font_discovery.h"

namespace bistrova::text {
namespace {

struct Shipped {
  const char* family;
  const char* lang;
  const char* file;
};
constexpr std::array<Shipped, 3> kShipped{{
    {"Noto Sans", "en", "/fonts/latin.ttf"},
    {"Noto Sans CJK SC", "zh", "/fonts/han.otf"},
    {"Noto Sans Arabic", "ar", "/fonts/arabic.ttf"},
}};

bool Lower(const std::string& a, const char* b) {
  std::string x = a, y = b;
  for (auto* s : {&x, &y})
    for (char& c : *s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return x == y;
}

std::optional<FontMatch> Present(const Shipped& s) {
  struct stat st {};
  if (::stat(s.file, &st) != 0) return std::nullopt;
  // The subsets are cut from the game's own texts, so each holds its script's sample.
  return FontMatch{s.file, 0, s.family, true};
}

}  // namespace

FontDiscovery::FontDiscovery() = default;
FontDiscovery::~FontDiscovery() = default;

std::optional<FontMatch> FontDiscovery::ByFamily(const std::string& family, uint32_t) const {
  for (const Shipped& s : kShipped)
    if (Lower(family, s.family)) return Present(s);
  return std::nullopt;
}

std::optional<FontMatch> FontDiscovery::ByLanguage(const std::string& lang, uint32_t) const {
  for (const Shipped& s : kShipped)
    if (lang == s.lang) return Present(s);
  return std::nullopt;
}

}  // namespace bistrova::text
