/*
 * Finds where lines may start and fills them greedily up to a width. MarkBreaks judges each
 * codepoint by itself and the one before it; BreakLines then walks those flags, measuring any
 * stretch as the difference of two prefix sums. BreakLines also reads kClusterStart, which
 * MarkBreaks does not set, so the caller must add it in between.
 */
#include "app/text/line_breaker.h"

namespace bistrova::text {
namespace {

// Closing punctuation must not begin a line; opening punctuation must not end one.
bool NoBreakBefore(uint32_t cp) {
  switch (cp) {
    case ',':
    case '.':
    case '!':
    case '?':
    case ':':
    case ';':
    case ')':
    case ']':
    case '}':
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF09:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3009:
    case 0x300B:
    case 0x30FC:
    case 0x060C:
    case 0x061F:
    case 0x061B:
      return true;
    default:
      return false;
  }
}

bool NoBreakAfter(uint32_t cp) {
  switch (cp) {
    case '(':
    case '[':
    case '{':
    case 0xFF08:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3008:
    case 0x300A:
      return true;
    default:
      return false;
  }
}

// Differences of prefix sums carry float rounding; this slack lets a line exactly as wide as the
// box still fit.
constexpr float kEpsilon = 1e-4f;

}  // namespace

bool IsBreakSpace(uint32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007) ||
         cp == 0x205F;
}

// The ranges take in CJK punctuation too, so MarkBreaks has to ask NoBreakBefore and NoBreakAfter
// first.
bool IsCjkBreakable(uint32_t cp) {
  return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x20000 && cp <= 0x3FFFF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3000 && cp <= 0x303F) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Flags are only ORed in, so they must come in cleared. Codepoint 0 gets no kCanStartLine, and
// BreakLines needs none there. In "a  b" only b is marked: spaces stay with the line before.
void MarkBreaks(std::span<const uint32_t> text, std::span<uint8_t> flags) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t cp = text[i];
    if (IsBreakSpace(cp)) {
      flags[i] |= kSpace;
      continue;
    }
    if (i == 0) continue;
    const uint32_t prev = text[i - 1];
    bool can = false;
    if (IsBreakSpace(prev))
      can = true;
    else if (NoBreakBefore(cp) || NoBreakAfter(prev))
      can = false;
    else
      can = IsCjkBreakable(prev) || IsCjkBreakable(cp);
    if (can) flags[i] |= kCanStartLine;
  }
}

// Appends to lines without clearing it.
bool BreakLines(std::span<const uint8_t> flags, std::span<const float> prefixWidth, float maxWidth,
                std::vector<LineSpan>& lines) {
  const int n = static_cast<int>(flags.size());
  auto visibleEnd = [&](int start, int end) {
    while (end > start && (flags[end - 1] & kSpace)) --end;
    return end;
  };
  auto width = [&](int a, int b) { return prefixWidth[b] - prefixWidth[a]; };
  if (n == 0) {
    lines.push_back({});
    return false;
  }
  const bool wrap = maxWidth > 0;
  bool cut = false;
  int start = 0;
  while (start < n) {
    // Furthest break candidate whose drawn part still fits.
    int fit = -1;
    // With "aa bb cc", every codepoint 1 wide and maxWidth 5, b = 3 measures 2, b = 6 measures 5
    // without its trailing space, and b = 8 measures 8 and stops the search. The line is {0, 5, 6,
    // 5}.
    for (int b = start + 1; b <= n; ++b) {
      if (b < n && !(flags[b] & kCanStartLine)) continue;
      if (!wrap || width(start, visibleEnd(start, b)) <= maxWidth + kEpsilon) {
        fit = b;
      } else {
        break;
      }
    }
    // Only leading spaces fit: keep them with the word that follows rather than alone on a line.
    if (fit >= 0 && fit < n && visibleEnd(start, fit) == start) fit = -1;
    if (fit < 0) {
      // The first word alone is too wide: cut it between clusters, at least one per line.
      cut = true;
      // The first cluster is taken even if it is wider than the box, so start always advances and
      // the loop ends. Further clusters join while they fit: at 1 wide each and maxWidth 2.5, a
      // line gets two.
      int c = start + 1;
      while (c < n && !(flags[c] & kClusterStart)) ++c;
      for (int k = c; k < n; ++k) {
        if (!(flags[k] & kClusterStart)) continue;
        if (width(start, k) > maxWidth + kEpsilon) break;
        c = k;
      }
      fit = c;
    }
    const int end = visibleEnd(start, fit);
    lines.push_back({start, end, fit, width(start, end)});
    start = fit;
  }
  return cut;
}

}  // namespace bistrova::text
