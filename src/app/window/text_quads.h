#pragma once
// A Text element's glyphs as interface quads, laid out by the text engine in screen pixels
// (so glyphs are rasterised at the size they are seen) and mapped back into the element's
// local rect.
#include "app/text/text_engine.h"
#include "app/window/draw_list.h"
#include "app/window/ui_geometry.h"
#include "platform/ui/graphic.h"

namespace bistrova::window {

struct TextQuadsResult {
  int glyphs = 0;
  int missingGlyphs = 0;
  bool overflow = false;
  uint64_t atlasEpoch = 0;
};

// textScale: the player's text size (1 as authored); a text that fits its box no more
// shrinks back into it.
text::TextRequest RequestFor(const Text& t, Vec2 boxPixels, float pixelsPerUnit, bool rightToLeft, float textScale = 1);

// pixelsPerUnit: screen pixels per local unit of the element.
TextQuadsResult AddTextQuads(text::TextEngine& engine, const Text& t, const UiItem& item, float pixelsPerUnit,
                             bool rightToLeft, float textScale, UiBatcher& out);

}  // namespace bistrova::window
