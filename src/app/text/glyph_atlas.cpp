/*
 * Packs 8-bit glyph bitmaps into one square pixel buffer and remembers where each one went. Insert
 * asks Pack for a cell, enlarges the buffer through Grow while there is no room, and at the
 * largest size empties it with Clear and starts over. Texel changes bump version_ and widen dirty_
 * for the uploader; growing and clearing also bump epoch_, because UVs worked out earlier no
 * longer hold.
 */
#include "app/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace bistrova::text {
namespace {
// Blank texels around every glyph so linear filtering never pulls in a neighbour.
constexpr int kPadding = 1;
}  // namespace

// The 8192 cap keeps positions and sizes within AtlasGlyph's 16-bit fields. size_ is clamped
// against maxSize_, so maxSize_ has to stay declared before it.
GlyphAtlas::GlyphAtlas(int maxSize, int startSize)
    : maxSize_(std::clamp(maxSize, 16, 8192)), size_(std::clamp(startSize, 16, maxSize_)) {
  pixels_.assign(static_cast<size_t>(size_) * size_, 0);
  MarkDirty(0, 0, size_, size_);
}

GlyphAtlas::Rect GlyphAtlas::TakeDirtyRect() {
  Rect r = dirty_;
  dirty_ = {};
  return r;
}

const AtlasGlyph* GlyphAtlas::Find(uint64_t key) const {
  auto it = glyphs_.find(key);
  return it == glyphs_.end() ? nullptr : &it->second;
}

void GlyphAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  shelves_.clear();
  shelfBottom_ = 0;
  glyphs_.clear();
  ++version_;
  ++epoch_;
  dirty_ = {};
  MarkDirty(0, 0, size_, size_);
}

bool GlyphAtlas::Pack(int w, int h, int& x, int& y) {
  // Reuse the lowest shelf that is tall enough without wasting more than a third of it.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // For h = 10 this accepts shelves 10 to 15 high (15 * 2 <= 10 * 3) and passes over one of 16.
    if (s.height >= h && s.height * 2 <= h * 3 && s.x + w <= size_ && (!best || s.height < best->height)) {
      best = &s;
    }
  }
  if (!best) {
    if (shelfBottom_ + h > size_ || w > size_) return false;
    shelves_.push_back({shelfBottom_, h, 0});
    shelfBottom_ += h;
    best = &shelves_.back();
  }
  x = best->x;
  y = best->y;
  best->x += w;
  return true;
}

const AtlasGlyph& GlyphAtlas::Insert(uint64_t key, const GlyphBitmap& bitmap) {
  AtlasGlyph g;
  g.left = static_cast<int16_t>(bitmap.left);
  g.top = static_cast<int16_t>(bitmap.top);
  // A blank glyph is cached as well, so the next Find hits; no texel changes, so version_ stays.
  if (bitmap.width <= 0 || bitmap.height <= 0) return glyphs_[key] = g;

  const int w = bitmap.width + kPadding, h = bitmap.height + kPadding;
  int x = 0, y = 0;
  // Padding counts: a bitmap 2048 wide needs 2049 and is refused by a 2048 atlas. This comes
  // before packing because neither growing nor clearing could make room.
  if (w > maxSize_ || h > maxSize_) {
    if (!loggedTooLarge_) {
      Log::Error("text: a " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
                 " glyph does not fit the " + std::to_string(maxSize_) + " px atlas; it is not drawn");
      loggedTooLarge_ = true;
    }
    g.left = g.top = 0;
    return glyphs_[key] = g;
  }
  bool packed = Pack(w, h, x, y);
  while (!packed && Grow()) packed = Pack(w, h, x, y);
  if (!packed) {
    if (!loggedFull_) {
      Log::Info("text: glyph atlas full (" + std::to_string(glyphs_.size()) +
                " glyphs); clearing it and rasterising again");
      loggedFull_ = true;
    }
    // Pointers from earlier Find calls dangle after this. The Pack that follows has room: Grow
    // gives up only at maxSize_, the cell fits that size, and no shelves are left.
    Clear();
    Pack(w, h, x, y);
  }
  // Shelves start at 0, so the padding sits on the right and bottom of each cell.
  for (int row = 0; row < bitmap.height; ++row) {
    std::memcpy(&pixels_[static_cast<size_t>(y + row) * size_ + x],
                &bitmap.pixels[static_cast<size_t>(row) * bitmap.width], bitmap.width);
  }
  MarkDirty(x, y, bitmap.width, bitmap.height);
  ++version_;
  g.x = static_cast<uint16_t>(x);
  g.y = static_cast<uint16_t>(y);
  g.width = static_cast<uint16_t>(bitmap.width);
  g.height = static_cast<uint16_t>(bitmap.height);
  return glyphs_[key] = g;
}

// Shelves stay valid because cells keep their x and y and each shelf just gains room on the right.
// The last step may be less than a doubling: with maxSize_ 300, 256 goes to 300.
bool GlyphAtlas::Grow() {
  if (size_ >= maxSize_) return false;
  // Every glyph keeps its texels; only the UVs, which divide by the size, go stale.
  const int bigger = std::min(size_ * 2, maxSize_);
  std::vector<uint8_t> pixels(static_cast<size_t>(bigger) * bigger, 0);
  for (int row = 0; row < size_; ++row)
    std::memcpy(&pixels[static_cast<size_t>(row) * bigger], &pixels_[static_cast<size_t>(row) * size_], size_);
  pixels_ = std::move(pixels);
  size_ = bigger;
  ++version_;
  ++epoch_;
  dirty_ = {};
  MarkDirty(0, 0, size_, size_);
  return true;
}

// Keeps one bounding box: {0, 0, 10, 10} joined with {20, 5, 4, 4} gives {0, 0, 24, 10}. The far
// edges are computed before x and y move, since they depend on the old values.
void GlyphAtlas::MarkDirty(int x, int y, int w, int h) {
  if (dirty_.Empty()) {
    dirty_ = {x, y, w, h};
    return;
  }
  const int x1 = std::max(dirty_.x + dirty_.width, x + w);
  const int y1 = std::max(dirty_.y + dirty_.height, y + h);
  dirty_.x = std::min(dirty_.x, x);
  dirty_.y = std::min(dirty_.y, y);
  dirty_.width = x1 - dirty_.x;
  dirty_.height = y1 - dirty_.y;
}

}  // namespace bistrova::text
