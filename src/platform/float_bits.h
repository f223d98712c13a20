#pragma once
// A float's bit pattern and back: std::bit_cast, which the browser build's libc++ lacks.
#include <cstdint>
#include <cstring>

namespace bistrova {

inline uint32_t FloatBits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

inline float FloatFromBits(uint32_t u) {
  float v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

}  // namespace bistrova
