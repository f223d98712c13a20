#pragma once
// The one seedable random source. Uniform integers in a half-open range [min, max).
#include <cstdint>

namespace bistrova {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5EEDB15u) { Seed(seed); }
  void Seed(uint64_t seed);
  // Uniform integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Uniform float in [min, max].
  float RangeF(float min, float max);
  uint64_t NextU64();

 private:
  uint64_t s_[4];
};

}  // namespace bistrova
