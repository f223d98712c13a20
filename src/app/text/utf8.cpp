/*
 * Decodes UTF-8 strictly, one codepoint and one start offset at a time, and formats codepoints for
 * the log.
 */
#include "app/text/utf8.h"

#include <cstdio>

namespace bistrova::text {

bool DecodeUtf8(std::string_view utf8, std::vector<uint32_t>& codepoints, std::vector<uint32_t>& offsets) {
  bool clean = true;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    uint32_t cp = 0;
    size_t len = 0;
    // Smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is rejected as
    // overlong.
    uint32_t min = 0;
    if (lead < 0x80) {
      cp = lead, len = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1Fu, len = 2, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0Fu, len = 3, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07u, len = 4, min = 0x10000;
    }
    // len is still 0 for a stray continuation byte or an invalid lead; the second test keeps reads
    // inside the string.
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (s[i + k] & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are as bad as broken bytes.
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    offsets.push_back(static_cast<uint32_t>(i));
    if (ok) {
      codepoints.push_back(cp);
      i += len;
    } else {
      codepoints.push_back(kReplacementChar);
      clean = false;
      // Skips one byte only, so valid text after a broken sequence survives: E2 82 41 gives two
      // U+FFFD, then "A".
      ++i;
    }
  }
  return clean;
}

std::string CodepointName(uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace bistrova::text
