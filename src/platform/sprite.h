#pragma once
// A picture: RGBA pixels made by content code (procedural drawing) or loaded from a PNG.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace bistrova {

struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
  // Nine-slice borders in pixels (left, bottom, right, top); zero means a plain stretch.
  Vec4 border{};
  // Unique per sprite so a renderer can cache its texture.
  uint64_t id = NextId();

  static uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace bistrova
