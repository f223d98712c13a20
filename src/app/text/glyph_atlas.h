#pragma once
// Single-channel glyph atlas with shelf packing and a glyph cache keyed by (face, glyph, size).
// It starts small and doubles (keeping every glyph where it is) until its largest size; only
// a full atlas at that size is cleared.
// The renderer uploads Pixels() as an 8-bit texture whenever Version() moved on since its last
// upload (TakeDirtyRect() narrows that to the changed region).
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bistrova::text {

// A rasterised glyph bitmap, top row first, width bytes per row.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  // pen origin to the bitmap's top-left corner, y up
  std::vector<uint8_t> pixels;
};

// Where a cached glyph sits in the atlas. width == 0 marks a glyph with nothing to draw.
struct AtlasGlyph {
  uint16_t x = 0, y = 0;
  uint16_t width = 0, height = 0;
  int16_t left = 0, top = 0;
};

constexpr uint64_t GlyphKey(int face, uint32_t glyph, int pixelSize) {
  return (static_cast<uint64_t>(face & 0xFF) << 56) | (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | glyph;
}

class GlyphAtlas {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
  };

  // maxSize: the side it may grow to; it starts at startSize (or maxSize, if smaller).
  explicit GlyphAtlas(int maxSize = 2048, int startSize = kStartSize);
  static constexpr int kStartSize = 256;

  int Width() const { return size_; }
  int Height() const { return size_; }
  int MaxSize() const { return maxSize_; }
  // Row-major, Width() bytes per row, row 0 at v = 0.
  const uint8_t* Pixels() const { return pixels_.data(); }
  // Moves on whenever Pixels() changes.
  uint64_t Version() const { return version_; }
  // Moves on when the atlas is cleared or grows: UVs taken from an older epoch point at stale
  // pixels (or at the old size).
  uint64_t Epoch() const { return epoch_; }
  // The region changed since the previous call (everything after a clear); resets it.
  Rect TakeDirtyRect();

  size_t GlyphCount() const { return glyphs_.size(); }
  const AtlasGlyph* Find(uint64_t key) const;
  // Packs bitmap under key. When the atlas is full it grows, or at its largest size is cleared
  // first (logged once per atlas).
  // A bitmap larger than the whole atlas is logged and cached as an empty glyph.
  const AtlasGlyph& Insert(uint64_t key, const GlyphBitmap& bitmap);
  void Clear();

 private:
  struct Shelf {
    int y, height, x;
  };
  bool Pack(int w, int h, int& x, int& y);
  bool Grow();
  void MarkDirty(int x, int y, int w, int h);

  int maxSize_;
  int size_;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int shelfBottom_ = 0;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  uint64_t version_ = 1;
  uint64_t epoch_ = 1;
  Rect dirty_;
  bool loggedFull_ = false;
  bool loggedTooLarge_ = false;
};

}  // namespace bistrova::text
