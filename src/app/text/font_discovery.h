#pragma once
// Font look-up through fontconfig. One configuration lives as long as this object, so fontconfig
// is touched only while fonts are being chosen.
#include <cstdint>
#include <optional>
#include <string>

struct _FcConfig;  // NOLINT(bugprone-reserved-identifier): fontconfig's own name

namespace bistrova::text {

struct FontMatch {
  std::string file;
  int index = 0;        // face index inside a collection (.ttc)
  std::string family;   // first family name fontconfig gives for the face
  bool covers = false;  // its character set holds the sample character
};

class FontDiscovery {
 public:
  FontDiscovery();
  ~FontDiscovery();
  FontDiscovery(const FontDiscovery&) = delete;
  FontDiscovery& operator=(const FontDiscovery&) = delete;

  bool Ok() const { return config_ != nullptr; }
  // The regular face of exactly this family (case-insensitive), if installed.
  std::optional<FontMatch> ByFamily(const std::string& family, uint32_t sample) const;
  // Whatever fontconfig picks for a language tag ("zh", "ar", "en") and a character it must hold.
  std::optional<FontMatch> ByLanguage(const std::string& lang, uint32_t sample) const;

 private:
  _FcConfig* config_ = nullptr;
};

}  // namespace bistrova::text
