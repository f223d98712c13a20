#include "app/text/font_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <cstring>

#include "app/text/font_discovery.h"
#include "app/text/utf8.h"
#include "platform/log.h"

namespace bistrova::text {

struct FontSet::Face {
  FaceInfo info;
  FT_Face shape = nullptr;   // fixed at one pixel per font unit, never resized
  FT_Face raster = nullptr;  // resized to whatever size is being rasterised; opened at the first glyph
  hb_font_t* hb = nullptr;
  float emPerUnit = 0;
  int rasterSize = 0;
  bool loggedRenderError = false;
  bool reopenFailed = false;

  ~Face() { Close(); }
  // Lets go of the FreeType and HarfBuzz faces; what was learnt of them (info) stays.
  void Close() {
    if (hb) hb_font_destroy(hb);
    if (shape) FT_Done_Face(shape);
    if (raster) FT_Done_Face(raster);
    hb = nullptr;
    shape = raster = nullptr;
    rasterSize = 0;
  }
};

namespace {

struct SlotQuery {
  const std::string* family;
  const char* lang;
  uint32_t sample;  // a character the slot exists for
};

}  // namespace

FontSet::FontSet(const FontFamilies& families) : hanLanguage_(families.hanLanguage) {
  if (FT_Init_FreeType(&library_) != 0) {
    Log::Error("text: FreeType failed to start; text is not drawn");
    library_ = nullptr;
    return;
  }
  const std::array<SlotQuery, kFontSlotCount> queries{{
      {&families.latin, "en", 'a'},
      {&families.han, "zh", 0x91D1},     // 金
      {&families.arabic, "ar", 0x0628},  // ب
  }};
  FontDiscovery discovery;
  for (int slot = 0; slot < kFontSlotCount; ++slot) {
    const SlotQuery& q = queries[slot];
    auto exact = discovery.ByFamily(*q.family, q.sample);
    if (exact && exact->covers) {
      slotFace_[slot] = Load(exact->file, exact->index);
      requested_[slot] = slotFace_[slot] >= 0;
      if (requested_[slot]) continue;
    }
    std::string why = !exact          ? "is not installed"
                      : exact->covers ? "could not be opened"
                                      : "lacks " + CodepointName(q.sample);
    auto fallback = discovery.ByLanguage(q.lang, q.sample);
    if (fallback) slotFace_[slot] = Load(fallback->file, fallback->index);
    if (slotFace_[slot] >= 0) {
      Log::Error("text: font family '" + *q.family + "' " + why + "; using '" + fallback->family + "' (" +
                 fallback->file + ") for '" + q.lang + "'" +
                 (fallback->covers ? "" : ", which lacks " + CodepointName(q.sample)));
    } else {
      Log::Error("text: font family '" + *q.family + "' " + why + " and no font for '" + q.lang +
                 "' could be opened; other faces stand in");
    }
  }
  if (faces_.empty()) {
    Log::Error("text: no font could be opened at all; text is not drawn");
    return;
  }
  MatchArabicToLatin();
  // Only the Latin face is sure to be needed; the others open again at their first use (a
  // CJK collection's tables take megabytes, and a Latin game may never need them).
  for (size_t i = 0; i < faces_.size(); ++i)
    if (static_cast<int>(i) != SlotFace(FontSlot::Latin)) faces_[i]->Close();
  std::string chosen;
  for (const auto& face : faces_) {
    chosen += (chosen.empty() ? "" : ", ") + face->info.family;
    if (face->info.index != 0) chosen += " #" + std::to_string(face->info.index);
  }
  Log::Info("text: faces " + chosen);
}

FontSet::~FontSet() {
  faces_.clear();
  if (library_) FT_Done_FreeType(library_);
}

int FontSet::Load(const std::string& file, int index) {
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->info.file == file && faces_[i]->info.index == index) return static_cast<int>(i);
  }
  auto face = std::make_unique<Face>();
  face->info.file = file;
  face->info.index = index;
  if (!OpenShape(*face)) return -1;
  // The name inside the file, which tells which face of a collection was really opened.
  if (face->shape->family_name) face->info.family = face->shape->family_name;
  const FT_UShort upem = face->shape->units_per_EM;
  int xScale = 0, yScale = 0;
  hb_font_get_scale(face->hb, &xScale, &yScale);
  face->emPerUnit = xScale > 0 ? 1.0f / static_cast<float>(xScale) : 0.0f;
  face->info.ascender = static_cast<float>(face->shape->ascender) / upem;
  face->info.descender = -static_cast<float>(face->shape->descender) / upem;
  faces_.push_back(std::move(face));
  return static_cast<int>(faces_.size()) - 1;
}

bool FontSet::OpenShape(Face& face) const {
  // The bitmap face only when a glyph is first drawn: a fallback face is often never drawn from.
  FT_Error err = FT_New_Face(library_, face.info.file.c_str(), face.info.index, &face.shape);
  if (err != 0 || !FT_IS_SCALABLE(face.shape)) {
    Log::Error("text: cannot open font " + face.info.file + " (face " + std::to_string(face.info.index) +
               ", FreeType error " + std::to_string(err) + ")");
    face.Close();
    return false;
  }
  // One pixel per font unit keeps HarfBuzz's positions exact; layout scales them to any size.
  if (FT_Set_Pixel_Sizes(face.shape, 0, face.shape->units_per_EM) != 0) {
    Log::Error("text: cannot size font " + face.info.file);
    face.Close();
    return false;
  }
  face.hb = hb_ft_font_create_referenced(face.shape);
  hb_ft_font_set_load_flags(face.hb, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  return true;
}

FontSet::Face* FontSet::Opened(int face) const {
  Face& f = *faces_[face];
  if (!f.shape && !f.reopenFailed && !OpenShape(f)) {
    // The file went away or changed since the start: this face draws nothing from now on.
    f.reopenFailed = true;
  }
  return f.shape ? &f : nullptr;
}

float FontSet::TopOf(int face, uint32_t cp) const {
  const Face* opened = Opened(face);
  if (!opened) return 0;
  FT_Face f = opened->shape;
  if (FT_Get_Char_Index(f, cp) == 0 || FT_Load_Char(f, cp, FT_LOAD_NO_SCALE) != 0) return 0;
  return static_cast<float>(f->glyph->metrics.horiBearingY) / static_cast<float>(f->units_per_EM);
}

// Arabic faces carry a small body (the height of its bowls and teeth, which the font gives
// as its x-height) in a tall line box made for stacked marks, so at the same size they look
// far smaller than Latin. The face is scaled by the geometric mean of two ratios to the
// Latin face, body to x-height and alif to capital H; the line box becomes the Latin one.
void FontSet::MatchArabicToLatin() {
  const int latin = SlotFace(FontSlot::Latin), arabic = SlotFace(FontSlot::Arabic);
  if (latin < 0 || arabic < 0 || latin == arabic) return;
  auto xHeight = [this](int face, uint32_t sample) {
    FT_Face f = faces_[face]->shape;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sxHeight > 0)
      return static_cast<float>(os2->sxHeight) / static_cast<float>(f->units_per_EM);
    return TopOf(face, sample);
  };
  const float latinBody = xHeight(latin, 'x'), arabicBody = xHeight(arabic, 0x0647);  // x, heh
  const float latinCap = TopOf(latin, 'H'), alif = TopOf(arabic, 0x0627);
  if (!(latinBody > 0 && arabicBody > 0 && latinCap > 0 && alif > 0)) return;
  const float scale = std::sqrt((latinBody / arabicBody) * (latinCap / alif));
  if (!(scale > 0.5f && scale < 2.5f)) return;
  FaceInfo& info = faces_[arabic]->info;
  info.scale = scale;
  // The line box: the Latin one, or taller where the letters reach beyond it.
  float top = 0, bottom = 0;
  FT_Face f = Opened(arabic) ? faces_[arabic]->shape : nullptr;
  if (!f) return;
  for (uint32_t cp = 0x0621; cp <= 0x064A; ++cp) {
    if (FT_Get_Char_Index(f, cp) == 0 || FT_Load_Char(f, cp, FT_LOAD_NO_SCALE) != 0) continue;
    const auto& m = f->glyph->metrics;
    top = std::max(top, static_cast<float>(m.horiBearingY));
    bottom = std::max(bottom, static_cast<float>(m.height - m.horiBearingY));
  }
  const auto upem = static_cast<float>(f->units_per_EM);
  info.ascender = std::max(faces_[latin]->info.ascender / scale, top / upem);
  info.descender = std::max(faces_[latin]->info.descender / scale, bottom / upem);
  Log::Info("text: Arabic drawn at " + std::to_string(scale) + " times the size to match Latin");
}

const FaceInfo& FontSet::Info(int face) const { return faces_[face]->info; }

bool FontSet::Covers(int face, uint32_t cp) const {
  if (face < 0 || face >= FaceCount()) return false;
  const Face* f = Opened(face);
  return f && FT_Get_Char_Index(f->shape, cp) != 0;
}

hb_font_t* FontSet::ShapingFont(int face) const {
  const Face* f = Opened(face);
  return f ? f->hb : hb_font_get_empty();
}

float FontSet::EmPerUnit(int face) const { return faces_[face]->emPerUnit; }

bool FontSet::Rasterise(int face, uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  out.width = out.height = out.left = out.top = 0;
  out.pixels.clear();
  Face& f = *faces_[face];
  if (f.reopenFailed) return false;
  FT_Error err = f.raster ? 0 : FT_New_Face(library_, f.info.file.c_str(), f.info.index, &f.raster);
  if (err == 0 && f.rasterSize != pixelSize) {
    err = FT_Set_Pixel_Sizes(f.raster, 0, static_cast<FT_UInt>(pixelSize));
    f.rasterSize = err == 0 ? pixelSize : 0;
  }
  // Light hinting snaps only vertically, so the unhinted advances used for layout still hold.
  if (err == 0) err = FT_Load_Glyph(f.raster, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP);
  if (err == 0) err = FT_Render_Glyph(f.raster->glyph, FT_RENDER_MODE_NORMAL);
  if (err == 0 && f.raster->glyph->bitmap.rows > 0 && f.raster->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    err = FT_Err_Invalid_Argument;
  if (err != 0) {
    if (!f.loggedRenderError) {
      Log::Error("text: FreeType cannot render glyph " + std::to_string(glyph) + " of '" + f.info.family + "' at " +
                 std::to_string(pixelSize) + " px (error " + std::to_string(err) + "); such glyphs are left blank");
      f.loggedRenderError = true;
    }
    return false;
  }
  const FT_Bitmap& bm = f.raster->glyph->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = f.raster->glyph->bitmap_left;
  out.top = f.raster->glyph->bitmap_top;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  const int stride = bm.pitch < 0 ? -bm.pitch : bm.pitch;
  for (int row = 0; row < out.height; ++row) {
    // A negative pitch stores the bottom row first.
    const int src = bm.pitch < 0 ? out.height - 1 - row : row;
    std::memcpy(&out.pixels[static_cast<size_t>(row) * out.width], bm.buffer + src * stride, out.width);
  }
  return true;
}

}  // namespace bistrova::text
