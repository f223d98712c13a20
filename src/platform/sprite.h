#pragma once
// A picture: RGBA pixels made by content code (procedural drawing) or loaded from a PNG.
// Pictures drawn in code are painted on first use of Pixels(); their size is known before.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/lazy_buffer.h"
#include "platform/math.h"

namespace bistrova {

struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;    // width * height * 4, rows from the top (pixels at hand)
  LazyBuffer<uint8_t> painted;  // or these, made on first use
  // Nine-slice borders in pixels (left, bottom, right, top); zero means a plain stretch.
  Vec4 border{};
  const std::vector<uint8_t>& Pixels() const { return painted ? painted.Get() : rgba; }
  bool PixelsReady() const { return !painted || painted.Ready(); }
  // Pixels that can be painted again may be let go once a GPU holds them.
  void DropPixels() const {
    if (painted) painted.Drop();
  }
  // Unique per sprite so a renderer can cache its texture.
  uint64_t id = NextId();

  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace bistrova
