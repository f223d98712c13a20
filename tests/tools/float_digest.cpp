// Prints a digest of the standard library's shortest float texts across the range, the same
// walk as the browser build's bistrova_float_digest: equal digests, equal save-file floats.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

int main() {
  uint32_t hash = 2166136261u;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 1021) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isfinite(v)) continue;
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, v).ptr;
    *end++ = '\n';
    for (const char* c = buffer; c != end; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  std::printf("%u\n", hash);
  return 0;
}
