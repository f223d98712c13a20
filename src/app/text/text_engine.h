#pragma once
// The window front end's text: UTF-8 in, glyph quads out, glyphs cached in one 8-bit atlas.
// Chinese, Arabic and Latin faces are chosen per character; bidi follows FriBidi. Not thread-safe:
// one engine per render thread.
#include <cstddef>
#include <memory>

#include "app/text/font_set.h"
#include "app/text/glyph_atlas.h"
#include "app/text/text_layout.h"

namespace bistrova::text {

struct TextEngineOptions {
  FontFamilies families;
  int atlasSize = 2048;            // square, one byte per texel
  size_t shapeCacheEntries = 512;  // shaped paragraphs kept across layouts; 0 shapes every time
};

class TextEngine {
 public:
  explicit TextEngine(const TextEngineOptions& options = {});
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  TextLayout Layout(const TextRequest& request);
  // The same into out, whose quads' storage is reused: a frame's texts allocate nothing.
  void Layout(const TextRequest& request, TextLayout& out);

  // Upload Pixels() when Version() moved on; TakeDirtyRect() gives the changed region.
  GlyphAtlas& Atlas();
  const GlyphAtlas& Atlas() const;
  const FontSet& Fonts() const;
  bool HasFonts() const;

  // Glyphs are rasterised at the requested size rounded to this bucket and scaled from there.
  static int SizeBucket(float pixelSize);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bistrova::text
