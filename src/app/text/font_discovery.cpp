/*
 * Asks fontconfig for a font file, by family name or by language, and returns plain copied data.
 * Both look-ups build a pattern, run the substitutions, take the best match and pass it to
 * Describe, which reads the result and frees it. The configuration is loaded in the constructor;
 * if that fails, look-ups return nothing.
 */
#include "app/text/font_discovery.h"

#include <fontconfig/fontconfig.h>

#include "platform/log.h"

namespace bistrova::text {
namespace {

// The result points into s, so it holds only while s lives unchanged.
const FcChar8* U8(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

// A font can list several family names, so each is compared until the index runs past the last.
bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, U8(family)) == 0) return true;
  }
  return false;
}

// Reads the file, index and coverage of a matched font; takes ownership of font.
std::optional<FontMatch> Describe(FcPattern* font, uint32_t sample) {
  if (!font) return std::nullopt;
  FontMatch m;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
    FcPatternDestroy(font);
    return std::nullopt;
  }
  // Strings got from a pattern belong to it, so they are copied before FcPatternDestroy and not
  // freed here.
  m.file = reinterpret_cast<const char*>(file);
  // The result is not checked: without an index in the pattern, m.index stays 0.
  FcPatternGetInteger(font, FC_INDEX, 0, &m.index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
    m.family = reinterpret_cast<const char*>(family);
  }
  FcCharSet* chars = nullptr;
  // A font that reports no character set counts as not covering the sample.
  m.covers = FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, sample);
  FcPatternDestroy(font);
  return m;
}

}  // namespace

FontDiscovery::FontDiscovery() {
  config_ = FcInitLoadConfigAndFonts();
  if (!config_) Log::Error("text: fontconfig could not load its configuration; no fonts");
}

FontDiscovery::~FontDiscovery() {
  if (config_) FcConfigDestroy(config_);
}

std::optional<FontMatch> FontDiscovery::ByFamily(const std::string& family, uint32_t sample) const {
  if (!config_) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, U8(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Both substitutions must come before FcFontMatch: first the configuration's rules, then
  // defaults for what is still unset.
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config_, pattern, &result);
  FcPatternDestroy(pattern);
  // fontconfig always answers with something; only the family asked for counts here.
  if (font && !HasFamily(font, family)) {
    // Describe is not reached on this path, so the match must be freed here.
    FcPatternDestroy(font);
    return std::nullopt;
  }
  // font may be null; Describe then returns nullopt.
  return Describe(font, sample);
}

std::optional<FontMatch> FontDiscovery::ByLanguage(const std::string& lang, uint32_t sample) const {
  if (!config_) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_LANG, U8(lang));
  FcCharSet* chars = FcCharSetCreate();
  // The sample steers the match but does not filter it: the font returned may still lack it, and
  // the covers field tells.
  FcCharSetAddChar(chars, sample);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  // The pattern holds its own reference to the set, so this one can be dropped at once.
  FcCharSetDestroy(chars);
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config_, pattern, &result);
  FcPatternDestroy(pattern);
  return Describe(font, sample);
}

}  // namespace bistrova::text
