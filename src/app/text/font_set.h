#pragma once
// The faces text is drawn with: one per script slot, found by family name through fontconfig,
// each opened twice in FreeType (a fixed-size face for HarfBuzz, a resizable one for bitmaps,
// opened when the face's first glyph is drawn). Faces other than the Latin one are let go after
// the start and opened again when first needed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/text/glyph_atlas.h"

struct FT_LibraryRec_;
struct hb_font_t;

namespace bistrova::text {

enum class FontSlot : uint8_t { Latin = 0, Han = 1, Arabic = 2 };
constexpr int kFontSlotCount = 3;

struct FontFamilies {
  std::string latin = "Noto Sans";
  std::string han = "Noto Sans CJK SC";
  std::string arabic = "Noto Sans Arabic";
  // The language Han text is shaped for: a pan-CJK face draws its local forms by it.
  std::string hanLanguage = "zh-Hans";

  // For readers of Traditional characters: the same characters are drawn in other shapes.
  static FontFamilies Traditional() {
    FontFamilies f;
    f.han = "Noto Sans CJK TC";
    f.hanLanguage = "zh-Hant";
    return f;
  }
};

struct FaceInfo {
  std::string family;  // as the font file names it
  std::string file;
  int index = 0;                      // face index inside a collection
  float ascender = 0, descender = 0;  // in em; descender is positive below the baseline
  // How much larger than its em the face is drawn so that its letters look as large as the
  // Latin face's at the same size (1 for Latin and Han). Ascender and descender above are
  // for the drawn size divided by it.
  float scale = 1;
};

class FontSet {
 public:
  explicit FontSet(const FontFamilies& families = {});
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  int FaceCount() const { return static_cast<int>(faces_.size()); }
  // Face serving a slot: its own family, else the fallback for its language, else -1.
  int SlotFace(FontSlot slot) const { return slotFace_[static_cast<int>(slot)]; }
  // True when the slot got the family it asked for rather than a fallback.
  bool HasRequestedFamily(FontSlot slot) const { return requested_[static_cast<int>(slot)]; }
  const FaceInfo& Info(int face) const;
  bool Covers(int face, uint32_t cp) const;
  const std::string& HanLanguage() const { return hanLanguage_; }

  // HarfBuzz font of a face; its positions times EmPerUnit(face) are in em.
  hb_font_t* ShapingFont(int face) const;
  float EmPerUnit(int face) const;

  // Renders glyph at pixelSize into out, reusing its storage. On failure (logged once per face)
  // out is left empty and false is returned.
  bool Rasterise(int face, uint32_t glyph, int pixelSize, GlyphBitmap& out);

 private:
  struct Face;
  int Load(const std::string& file, int index);
  // Opens a face's shaping face and its HarfBuzz font; false (logged) when it cannot.
  bool OpenShape(Face& face) const;
  // The face, opened again if it was let go; null when it can no longer be opened.
  Face* Opened(int face) const;
  // Sizes the Arabic face to the Latin one by their metrics.
  void MatchArabicToLatin();
  // Height in em of a character's outline above the baseline; 0 when the face lacks it.
  float TopOf(int face, uint32_t cp) const;

  FT_LibraryRec_* library_ = nullptr;
  std::string hanLanguage_;
  std::vector<std::unique_ptr<Face>> faces_;
  std::array<int, kFontSlotCount> slotFace_{-1, -1, -1};
  std::array<bool, kFontSlotCount> requested_{};
};

}  // namespace bistrova::text
