#pragma once
// Shared engine and helpers for the text tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/text/text_engine.h"
#include "platform/log.h"

namespace bistrova::text::testing {

// Font loading costs far more than any single test, so most tests share one engine.
inline TextEngine& SharedEngine() {
  struct Quiet {
    Quiet() { Log::SetStderr(false); }
  };
  static Quiet quiet;
  static TextEngine engine;
  return engine;
}

// Names the Noto families that are not installed, or "" when all three are.
inline std::string MissingNoto(const TextEngine& engine) {
  const char* names[] = {"Noto Sans", "Noto Sans CJK SC", "Noto Sans Arabic"};
  std::string missing;
  for (int slot = 0; slot < kFontSlotCount; ++slot) {
    if (!engine.Fonts().HasRequestedFamily(static_cast<FontSlot>(slot))) {
      missing += (missing.empty() ? "" : ", ") + std::string(names[slot]);
    }
  }
  return missing;
}

#define SKIP_WITHOUT_NOTO(engine)                                                            \
  do {                                                                                       \
    const std::string missing_ = ::bistrova::text::testing::MissingNoto(engine);             \
    if (!missing_.empty()) {                                                                 \
      GTEST_SKIP() << "fonts not installed (fonts-noto-core, fonts-noto-cjk): " << missing_; \
    }                                                                                        \
  } while (0)

inline TextRequest Request(std::string utf8, float size = 24) {
  TextRequest r;
  r.utf8 = std::move(utf8);
  r.pixelSize = size;
  return r;
}

// Quads whose cluster starts in the byte range [begin, end).
inline std::vector<GlyphQuad> QuadsIn(const TextLayout& layout, size_t begin, size_t end) {
  std::vector<GlyphQuad> out;
  for (const GlyphQuad& q : layout.quads) {
    if (q.sourceByte >= begin && q.sourceByte < end) out.push_back(q);
  }
  return out;
}

}  // namespace bistrova::text::testing
