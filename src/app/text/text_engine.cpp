/*
 * Turns a text request into positioned glyph quads. Layout splits the text at line feeds, takes
 * each paragraph from the shape cache or shapes it, breaks lines and tests them against the box,
 * then emits quads for glyphs held in the atlas. Shaped data is in em, so trying another size for
 * best fit repeats only the line breaking. The steps share the scratch vectors in Impl: paragraphs
 * must be filled before lines are broken, and the lines left by the last break are the ones Emit
 * draws.
 */
#include "app/text/text_engine.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "app/text/line_breaker.h"
#include "app/text/shaper.h"
#include "app/text/utf8.h"
#include "app/text/visual_order.h"
#include "platform/log.h"

namespace bistrova::text {
namespace {

constexpr int kMinBucket = 4;
constexpr int kMaxBucket = 160;  // larger text is scaled up rather than filling the atlas
constexpr float kEpsilon = 1e-3f;

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using ParagraphCache = std::unordered_map<std::string, std::unique_ptr<ShapedParagraph>, StringHash, std::equal_to<>>;

struct Paragraph {
  const ShapedParagraph* shaped;
  uint32_t byteBase;  // where the paragraph starts in the request's UTF-8
};

struct Line {
  int paragraph;
  LineSpan span;
};

}  // namespace

struct TextEngine::Impl {
  explicit Impl(const TextEngineOptions& o)
      : fonts(o.families), shaper(fonts), atlas(o.atlasSize), cacheLimit(o.shapeCacheEntries) {}

  const ShapedParagraph& Shaped(std::string_view text, bool rtl);
  void SplitParagraphs(const TextRequest& req);
  // Wraps every paragraph at size; returns false when a word had to be cut.
  bool BreakAll(float size, float boxWidth, bool wrap);
  bool Fits(const TextRequest& req, float size);
  float BlockHeight(float size, float lineSpacing) const;
  void Emit(const TextRequest& req, float size, TextLayout& out);
  AtlasGlyph Glyph(int face, uint32_t glyph, int bucket);

  // fonts comes before shaper because members are built in declaration order and the shaper keeps
  // a reference to it.
  FontSet fonts;
  Shaper shaper;
  GlyphAtlas atlas;
  VisualOrder visual;
  size_t cacheLimit;
  ParagraphCache cache[2];  // by base direction: automatic, forced right-to-left
  std::vector<std::unique_ptr<ShapedParagraph>> uncached;

  // Scratch reused across layouts.
  std::vector<Paragraph> paragraphs;
  std::vector<Line> lines;
  std::vector<LineSpan> spans;
  std::vector<VisualPiece> pieces;
  GlyphBitmap bitmap;
  float ascender = 0, descender = 0;

  bool loggedMissing = false, loggedUtf8 = false, loggedBidi = false, loggedAtlas = false;
};

// Looks the paragraph up by its exact bytes in the map for its base direction, as forcing
// right-to-left can change the result for the same text.
const ShapedParagraph& TextEngine::Impl::Shaped(std::string_view text, bool rtl) {
  ParagraphCache& map = cache[rtl ? 1 : 0];
  if (cacheLimit > 0) {
    if (auto it = map.find(text); it != map.end()) return *it->second;
  }
  auto shaped = std::make_unique<ShapedParagraph>();
  shaper.Shape(text, rtl, *shaped);
  if (!shaped->validUtf8 && !loggedUtf8) {
    Log::Error("text: malformed UTF-8 in \"" + std::string(text) +
               "\"; bad bytes are shown as U+FFFD (further cases are not logged)");
    loggedUtf8 = true;
  }
  // Without any face this was said once already, when the fonts were loaded.
  if (shaped->missing > 0 && !loggedMissing && fonts.FaceCount() > 0) {
    Log::Error("text: no installed font has " + CodepointName(shaped->firstMissing) + " in \"" + std::string(text) +
               "\"; drawn as a box (further misses are not logged)");
    loggedMissing = true;
  }
  const ShapedParagraph& ref = *shaped;
  if (cacheLimit == 0)
    uncached.push_back(std::move(shaped));
  else
    map.emplace(std::string(text), std::move(shaped));
  return ref;
}

void TextEngine::Impl::SplitParagraphs(const TextRequest& req) {
  // Plain eviction: the cache only has to stop growing, HUD labels are shaped again cheaply.
  for (ParagraphCache& map : cache) {
    // Done before any paragraph is fetched, because paragraphs will hold pointers into these maps.
    // A map may therefore pass the limit within one layout: with 512, a map of 513 entries is
    // dropped whole at the next call.
    if (map.size() > cacheLimit) map.clear();
  }
  uncached.clear();
  paragraphs.clear();
  const std::string_view all = req.utf8;
  size_t start = 0;
  while (true) {
    const size_t nl = all.find('\n', start);
    std::string_view text = all.substr(start, nl == std::string_view::npos ? nl : nl - start);
    // A CRLF ending leaves its '\r' here. In "a\r\nb" the paragraphs are "a" at byte 0 and "b" at
    // byte 3; empty text, or a final '\n', still gives an empty paragraph.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    paragraphs.push_back({&Shaped(text, req.rtlHint), static_cast<uint32_t>(start)});
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  ascender = descender = 0;
  for (const Paragraph& p : paragraphs) {
    ascender = std::max(ascender, p.shaped->ascender);
    descender = std::max(descender, p.shaped->descender);
  }
}

bool TextEngine::Impl::BreakAll(float size, float boxWidth, bool wrap) {
  lines.clear();
  // Prefix widths are in em, so the box is converted: 240 px at size 24 is 10 em. 0 stands for no
  // box or no wrapping.
  const float maxWidth = wrap && boxWidth > 0 ? boxWidth / size : 0.0f;
  bool cut = false;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    const ShapedParagraph& p = *paragraphs[i].shaped;
    spans.clear();
    cut |= BreakLines(p.flags, p.prefixWidth, maxWidth, spans);
    for (const LineSpan& s : spans) lines.push_back({static_cast<int>(i), s});
  }
  return !cut;
}

float TextEngine::Impl::BlockHeight(float size, float lineSpacing) const {
  if (lines.empty()) return 0;
  const float natural = (ascender + descender) * size;
  return natural * lineSpacing * static_cast<float>(lines.size() - 1) + natural;
}

// Breaks the text anew at size and leaves the result in lines, so the last call decides what Emit
// will draw.
bool TextEngine::Impl::Fits(const TextRequest& req, float size) {
  if (!BreakAll(size, req.boxWidth, req.wordWrap)) return false;
  if (req.boxWidth > 0) {
    for (const Line& l : lines) {
      if (l.span.width * size > req.boxWidth + kEpsilon) return false;
    }
  }
  return req.boxHeight <= 0 || BlockHeight(size, req.lineSpacing) <= req.boxHeight + kEpsilon;
}

// Returned by value, so the caller's copy outlasts a later insert that clears the atlas. Caching
// the empty bitmap keeps a failing glyph from being rasterised on each use.
AtlasGlyph TextEngine::Impl::Glyph(int face, uint32_t glyph, int bucket) {
  const uint64_t key = GlyphKey(face, glyph, bucket);
  if (const AtlasGlyph* g = atlas.Find(key)) return *g;
  fonts.Rasterise(face, glyph, bucket, bitmap);  // a failure leaves an empty bitmap, cached too
  return atlas.Insert(key, bitmap);
}

void TextEngine::Impl::Emit(const TextRequest& req, float size, TextLayout& out) {
  const float invW = 1.0f / static_cast<float>(atlas.Width());
  const float invH = 1.0f / static_cast<float>(atlas.Height());
  const float lineAdvance = (ascender + descender) * size * req.lineSpacing;

  out.width = 0;
  for (const Line& l : lines) out.width = std::max(out.width, l.span.width * size);
  out.height = BlockHeight(size, req.lineSpacing);
  out.lineCount = static_cast<int>(lines.size());

  float top = 0;
  if (req.boxHeight > 0) {
    // A block taller than the box makes top negative: 120 px in a 100 px box starts at -10 for
    // Middle and -20 for Bottom.
    if (req.vAlign == VAlign::Middle)
      top = (req.boxHeight - out.height) * 0.5f;
    else if (req.vAlign == VAlign::Bottom)
      top = req.boxHeight - out.height;
  }
  const float alignWidth = req.boxWidth > 0 ? req.boxWidth : out.width;

  out.quads.clear();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const Paragraph& para = paragraphs[line.paragraph];
    const ShapedParagraph& p = *para.shaped;
    const float lineWidth = line.span.width * size;
    float x = 0;
    if (req.hAlign == HAlign::Center)
      x = (alignWidth - lineWidth) * 0.5f;
    else if (req.hAlign == HAlign::Right)
      x = alignWidth - lineWidth;
    // Whole-pixel baselines keep the vertically hinted bitmaps crisp.
    const float baseline = std::round(top + lineAdvance * static_cast<float>(li) + ascender * size);

    if (!visual.Line(p, line.span, pieces) && !loggedBidi) {
      Log::Error("text: FriBidi could not reorder a line; it is shown in logical order");
      loggedBidi = true;
    }
    for (const VisualPiece& piece : pieces) {
      const ShapedRun& run = p.runs[piece.run];
      // A face drawn larger than its em (Arabic) gets bitmaps of its drawn size.
      const float runSize = size * fonts.Info(run.face).scale;
      // The bitmap is made at the bucket's size, so the quad is scaled back to the real one: 25 px
      // uses bucket 26 at scale 0.96, 200 px uses 160 at 1.25.
      const int bucket = SizeBucket(runSize);
      const float scale = runSize / static_cast<float>(bucket);
      for (uint32_t gi = run.firstGlyph; gi < run.firstGlyph + run.glyphCount; ++gi) {
        const ShapedGlyph& g = p.glyphs[gi];
        // A run can be split over several lines or pieces, while its glyphs stay in one range.
        // Those whose cluster lies outside this piece are skipped without moving x.
        if (static_cast<int>(g.cluster) < piece.first || static_cast<int>(g.cluster) > piece.last) {
          continue;
        }
        const AtlasGlyph a = Glyph(run.face, g.glyph, bucket);
        if (a.width > 0) {
          GlyphQuad q;
          q.x0 = x + g.offsetX * size + a.left * scale;
          q.y0 = baseline - g.offsetY * size - a.top * scale;
          q.x1 = q.x0 + a.width * scale;
          q.y1 = q.y0 + a.height * scale;
          q.u0 = a.x * invW;
          q.v0 = a.y * invH;
          q.u1 = (a.x + a.width) * invW;
          q.v1 = (a.y + a.height) * invH;
          q.glyph = g.glyph;
          q.sourceByte = para.byteBase + p.byteOffset[g.cluster];
          out.quads.push_back(q);
        }
        x += g.advance * size;
      }
    }
  }
}

TextEngine::TextEngine(const TextEngineOptions& options) : impl_(std::make_unique<Impl>(options)) {}

TextEngine::~TextEngine() = default;

GlyphAtlas& TextEngine::Atlas() { return impl_->atlas; }
const GlyphAtlas& TextEngine::Atlas() const { return impl_->atlas; }
const FontSet& TextEngine::Fonts() const { return impl_->fonts; }
bool TextEngine::HasFonts() const { return impl_->fonts.FaceCount() > 0; }

int TextEngine::SizeBucket(float pixelSize) {
  if (!(pixelSize > 0)) return kMinBucket;
  // Rounds to the nearest even size, so neighbouring sizes share bitmaps: 23 gives lround(11.5) *
  // 2 = 24.
  const int even = static_cast<int>(std::lround(pixelSize * 0.5f)) * 2;
  return std::clamp(even, kMinBucket, kMaxBucket);
}

TextLayout TextEngine::Layout(const TextRequest& req) {
  TextLayout out;
  Layout(req, out);
  return out;
}

void TextEngine::Layout(const TextRequest& req, TextLayout& out) {
  Impl& m = *impl_;
  out.quads.clear();
  std::vector<GlyphQuad> quads = std::move(out.quads);
  out = {};
  out.quads = std::move(quads);
  m.SplitParagraphs(req);
  for (const Paragraph& p : m.paragraphs) out.missingGlyphs += p.shaped->missing;

  // NaN and infinity become 1, and the lower bound keeps BreakAll from dividing by zero.
  float size = std::isfinite(req.pixelSize) ? std::max(req.pixelSize, 1.0f) : 1.0f;
  bool fits = m.Fits(req, size);
  if (req.bestFit && !fits) {
    // Largest size that fits, by bisection; line breaking is cheap once shaped.
    float lo = std::clamp(req.minPixelSize, 1.0f, size), hi = size;
    // Inside this branch lo has always fitted and hi has not. From 8 and 24 the gap halves from 16
    // to 0.25 in six steps. When even the minimum does not fit, it is used anyway and overflow is
    // set.
    if (m.Fits(req, lo)) {
      for (int i = 0; i < 10 && hi - lo > 0.25f; ++i) {
        const float mid = 0.5f * (lo + hi);
        (m.Fits(req, mid) ? lo : hi) = mid;
      }
    }
    size = lo;
    // The last size tried may have been a rejected one, so the lines are broken again at the
    // chosen size.
    fits = m.Fits(req, size);
  }
  out.pixelSize = size;
  out.overflow = !fits;

  const uint64_t epoch = m.atlas.Epoch();
  m.Emit(req, size, out);
  if (m.atlas.Epoch() != epoch) {
    // The atlas was cleared part-way: quads made before that point at stale texels.
    const uint64_t again = m.atlas.Epoch();
    // Emit drops the first pass's quads and rebuilds them from the same lines. If the epoch moves
    // again, this second result is kept.
    m.Emit(req, size, out);
    if (m.atlas.Epoch() != again && !m.loggedAtlas) {
      Log::Error("text: one layout needs more glyphs than the atlas holds; some are wrong");
      m.loggedAtlas = true;
    }
  }
  out.atlasEpoch = m.atlas.Epoch();
}

}  // namespace bistrova::text
