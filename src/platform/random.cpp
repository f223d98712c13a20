#include "platform/random.h"

namespace bistrova {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::Seed(uint64_t seed) {
  // splitmix64 never yields an all-zero state, which xoshiro could not leave.
  for (uint64_t& s : s_) s = SplitMix64(seed);
}

uint64_t Random::NextU64() {  // xoshiro256**
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The span of two ints fits in 32 bits; Lemire's multiply-and-reject keeps it unbiased.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  uint64_t m = (NextU64() >> 32) * span;
  if (static_cast<uint32_t>(m) < span) {
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (static_cast<uint32_t>(m) < threshold) m = (NextU64() >> 32) * span;
  }
  return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Random::RangeF(float min, float max) {
  // 24 random bits over 2^24 - 1 steps: both ends can come up.
  const float u = static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
  float v = min + (max - min) * u;
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace bistrova
