/*
 * Turns one UTF-8 paragraph into shaped glyphs plus the per-codepoint data that line breaking
 * needs. Shape decodes the text, then finds bidi levels, scripts and faces in that order, since
 * each step reads the one before. Stretches that agree on all three become runs, which ShapeRun
 * hands to HarfBuzz, and the glyphs are then folded back into widths and cluster flags. The buffer
 * and the scratch vectors are members reused by each call, so one Shaper must not shape two
 * paragraphs at once.
 */
#include "app/text/shaper.h"

#include <algorithm>

#include "app/text/line_breaker.h"
#include "app/text/utf8.h"
#include "platform/log.h"

namespace bistrova::text {
namespace {

// Shape only asks whether a kind is Strong; Common and Inherited characters both borrow a script
// from their neighbours.
enum class ScriptKind : uint8_t { Strong, Common, Inherited };

ScriptKind KindOf(hb_script_t s) {
  if (s == HB_SCRIPT_INHERITED) return ScriptKind::Inherited;
  if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_UNKNOWN) return ScriptKind::Common;
  return ScriptKind::Strong;
}

bool IsCjkScript(hb_script_t s) {
  return s == HB_SCRIPT_HAN || s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA || s == HB_SCRIPT_BOPOMOFO;
}

// Every other script lands in the Latin slot, Hangul included; ChooseFace then looks through the
// other slots if that face lacks the character.
FontSlot SlotFor(hb_script_t s) {
  if (s == HB_SCRIPT_ARABIC) return FontSlot::Arabic;
  if (IsCjkScript(s)) return FontSlot::Han;
  return FontSlot::Latin;
}

// HarfBuzz languages live as long as the process, so two can be kept in statics. The Han one
// depends on the FontSet and is looked up on each call; kana and Bopomofo use it too.
hb_language_t LanguageFor(hb_script_t s, const FontSet& fonts) {
  static const hb_language_t ar = hb_language_from_string("ar", -1);
  static const hb_language_t en = hb_language_from_string("en", -1);
  if (s == HB_SCRIPT_ARABIC) return ar;
  return IsCjkScript(s) ? hb_language_from_string(fonts.HanLanguage().c_str(), -1) : en;
}

}  // namespace

Shaper::Shaper(const FontSet& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {}

Shaper::~Shaper() { hb_buffer_destroy(buffer_); }

// Empty slots hold -1, which Covers rejects, so they need no test of their own here. The result is
// -1 only when no slot has a face, whatever the character.
int Shaper::ChooseFace(uint32_t cp, hb_script_t script) const {
  const int preferred = fonts_.SlotFace(SlotFor(script));
  if (fonts_.Covers(preferred, cp)) return preferred;
  for (int slot = 0; slot < kFontSlotCount; ++slot) {
    const int face = fonts_.SlotFace(static_cast<FontSlot>(slot));
    if (fonts_.Covers(face, cp)) return face;
  }
  // Nobody has it: the preferred face draws its missing-glyph box.
  if (preferred >= 0) return preferred;
  for (int slot = 0; slot < kFontSlotCount; ++slot) {
    const int face = fonts_.SlotFace(static_cast<FontSlot>(slot));
    if (face >= 0) return face;
  }
  return -1;
}

void Shaper::Shape(std::string_view utf8, bool forceRtl, ShapedParagraph& out) {
  // Everything below appends to or takes maxima over out, so leftovers from an earlier paragraph
  // must go first.
  out = ShapedParagraph{};
  out.validUtf8 = DecodeUtf8(utf8, out.text, out.byteOffset);
  const int n = static_cast<int>(out.text.size());
  // Tabs are spacing, not glyphs.
  for (uint32_t& cp : out.text) {
    // Done before the bidi step, so a tab is also classed as a space there; the codepoint count,
    // and with it byteOffset, is unchanged.
    if (cp == '\t') cp = ' ';
  }

  // Bidi levels for the whole paragraph.
  out.types.resize(n);
  out.levels.assign(n, forceRtl ? 1 : 0);
  brackets_.resize(n);
  // FRIBIDI_PAR_ON lets FriBidi take the direction from the first strong character.
  FriBidiParType dir = forceRtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  if (n > 0) {
    fribidi_get_bidi_types(out.text.data(), n, out.types.data());
    fribidi_get_bracket_types(out.text.data(), n, out.types.data(), brackets_.data());
    if (fribidi_get_par_embedding_levels_ex(out.types.data(), brackets_.data(), n, &dir, out.levels.data()) == 0) {
      Log::Error("text: FriBidi failed on a paragraph; it is laid out without reordering");
      out.levels.assign(n, forceRtl ? 1 : 0);
      dir = forceRtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    }
  }
  // Whatever is not right-to-left, such as the undecided direction left by empty text, becomes
  // left-to-right.
  out.direction = FRIBIDI_IS_RTL(dir) ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;

  // Scripts: neutral characters take the script around them, within one bidi level.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  scripts_.resize(n);
  std::vector<ScriptKind> kinds(n);
  for (int i = 0; i < n; ++i) {
    scripts_[i] = hb_unicode_script(unicode, out.text[i]);
    kinds[i] = KindOf(scripts_[i]);
  }
  // In "12 kg" the digits and the space have no script before them, so the first pass leaves them
  // alone. The second finds k at index 3 and gives indices 0 to 2 Latin, making one run.
  for (int a = 0; a < n;) {
    int b = a;
    while (b < n && out.levels[b] == out.levels[a]) ++b;
    hb_script_t last = HB_SCRIPT_INVALID;
    for (int i = a; i < b; ++i) {
      if (kinds[i] == ScriptKind::Strong)
        last = scripts_[i];
      else if (last != HB_SCRIPT_INVALID)
        scripts_[i] = last;
    }
    int first = a;
    while (first < b && kinds[first] != ScriptKind::Strong) ++first;
    // A stretch with no strong character at all becomes Common throughout, so inherited marks in
    // it do not split a run.
    const hb_script_t lead = first < b ? scripts_[first] : HB_SCRIPT_COMMON;
    for (int i = a; i < first; ++i) scripts_[i] = lead;
    a = b;
  }

  // Faces: marks and neutrals stay with the face before them when it has them, so spaces and
  // digits do not split a run; everything else goes by script, then by coverage.
  faces_.resize(n);
  for (int i = 0; i < n; ++i) {
    int face = -1;
    // Uses the kinds recorded before scripts were borrowed; scripts_ alone no longer tells a
    // neutral from a letter. Faces are filled left to right, so the one before is already settled.
    if (kinds[i] != ScriptKind::Strong && i > 0 && out.levels[i] == out.levels[i - 1] &&
        fonts_.Covers(faces_[i - 1], out.text[i])) {
      face = faces_[i - 1];
    }
    faces_[i] = face >= 0 ? face : ChooseFace(out.text[i], scripts_[i]);
  }

  out.runOf.assign(n, 0);
  out.flags.assign(n, 0);
  // These line starts are provisional: those inside a cluster are cleared once the glyphs are
  // known.
  MarkBreaks(out.text, out.flags);
  std::vector<float> advance(n, 0.0f);
  // Testing the first face is enough, because ChooseFace gives -1 either for every character or
  // for none.
  if (n > 0 && faces_[0] >= 0) {
    // The extra turn at i == n closes the last run. With "a金金" on a Latin and a Han face, i = 1
    // closes [0, 1), i = 2 goes on, and i = 3 closes [1, 3).
    for (int start = 0, i = 1; i <= n; ++i) {
      if (i < n && out.levels[i] == out.levels[start] && faces_[i] == faces_[start] && scripts_[i] == scripts_[start]) {
        continue;
      }
      ShapedRun run;
      run.start = start;
      run.end = i;
      run.face = faces_[start];
      run.level = out.levels[start];
      ShapeRun(out, run, scripts_[start], out.glyphs);
      // The run is not pushed yet, so the current size is the index it is about to get.
      std::fill(out.runOf.begin() + start, out.runOf.begin() + i, static_cast<int>(out.runs.size()));
      out.runs.push_back(run);
      start = i;
    }
  } else if (n > 0) {
    out.missing = n;  // no face at all
    out.firstMissing = out.text[0];
  }

  // Clusters are codepoint indices into the whole paragraph. If codepoints 4 and 5 form one
  // ligature 1.2 em wide, all of it goes to 4, and prefixWidth[6] equals prefixWidth[5].
  for (const ShapedGlyph& g : out.glyphs) {
    advance[g.cluster] += g.advance;
    out.flags[g.cluster] |= kClusterStart;
    // Glyph 0 is the missing-glyph box. The first one is taken in glyph order, which in a
    // right-to-left run starts from the end of the text.
    if (g.glyph == 0) {
      if (out.missing++ == 0) out.firstMissing = out.text[g.cluster];
    }
  }
  out.prefixWidth.assign(n + 1, 0.0f);
  for (int i = 0; i < n; ++i) {
    // Without this a wrapped line could begin in the middle of a ligature or between a letter and
    // its mark.
    if (!(out.flags[i] & kClusterStart)) out.flags[i] &= ~kCanStartLine;
    out.prefixWidth[i + 1] = out.prefixWidth[i] + advance[i];
  }

  // Line metrics from the faces in use; the Latin face (or any) stands in for empty text.
  for (const ShapedRun& run : out.runs) {
    const FaceInfo& info = fonts_.Info(run.face);
    // The stored metrics are divided by the scale, so they are multiplied back: 0.8 at scale 1.25
    // gives a line box of 1.0.
    out.ascender = std::max(out.ascender, info.ascender * info.scale);
    out.descender = std::max(out.descender, info.descender * info.scale);
  }
  // Also reached by text that no face could draw; the last resort is a box one em high.
  if (out.runs.empty()) {
    int face = fonts_.SlotFace(FontSlot::Latin);
    if (face < 0 && fonts_.FaceCount() > 0) face = 0;
    out.ascender = face >= 0 ? fonts_.Info(face).ascender : 0.8f;
    out.descender = face >= 0 ? fonts_.Info(face).descender : 0.2f;
  }
}

// glyphs may be para's own vector, as it is when Shape calls this: only para.text is read here, so
// growing glyphs does no harm.
void Shaper::ShapeRun(const ShapedParagraph& para, ShapedRun& run, hb_script_t script,
                      std::vector<ShapedGlyph>& glyphs) {
  hb_buffer_clear_contents(buffer_);
  // The whole paragraph goes in as context so joining sees across run edges.
  hb_buffer_add_codepoints(buffer_, para.text.data(), static_cast<int>(para.text.size()),
                           static_cast<unsigned>(run.start), run.end - run.start);
  // Clearing the buffer also resets these properties, so they are set for every run; odd bidi
  // levels read right to left.
  hb_buffer_set_direction(buffer_, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, script);
  hb_buffer_set_language(buffer_, LanguageFor(script, fonts_));
  hb_shape(fonts_.ShapingFont(run.face), buffer_, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
  // The face's own scale is in the advances and offsets, so breaking and fitting see it.
  const float em = fonts_.EmPerUnit(run.face) * fonts_.Info(run.face).scale;
  run.firstGlyph = static_cast<uint32_t>(glyphs.size());
  run.glyphCount = count;
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, HarfBuzz's codepoint field holds the glyph index, not a character.
    glyphs.push_back(
        {info[i].codepoint, info[i].cluster, pos[i].x_advance * em, pos[i].x_offset * em, pos[i].y_offset * em});
  }
}

}  // namespace bistrova::text
