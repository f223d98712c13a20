#pragma once
// Word wrap on logical text: where a line may start, and greedy filling of a box width.
// Works on per-codepoint widths, so it knows nothing of fonts or bidi.
#include <cstdint>
#include <span>
#include <vector>

namespace bistrova::text {

// Per-codepoint flags.
enum BreakFlags : uint8_t {
  kCanStartLine = 1,  // a wrapped line may begin at this codepoint
  kClusterStart = 2,  // first codepoint of a shaped cluster: the only place a word may be cut
  kSpace = 4,         // breaking whitespace: hangs at the end of a line, never drawn there
};

bool IsBreakSpace(uint32_t cp);
// Ideographs and kana, between which lines may break without a space.
bool IsCjkBreakable(uint32_t cp);

// Sets kCanStartLine and kSpace in flags (sized like text) for text's codepoints.
void MarkBreaks(std::span<const uint32_t> text, std::span<uint8_t> flags);

struct LineSpan {
  int start = 0;    // first codepoint of the line
  int end = 0;      // one past the last drawn codepoint (trailing spaces dropped)
  int next = 0;     // where the following line starts
  float width = 0;  // width of [start, end)
};

// Greedy wrap. prefixWidth has flags.size() + 1 entries (prefixWidth[i] = width of the first i
// codepoints). maxWidth <= 0 means no wrapping. Always yields at least one line. Returns true when
// a word wider than maxWidth had to be cut between clusters.
bool BreakLines(std::span<const uint8_t> flags, std::span<const float> prefixWidth, float maxWidth,
                std::vector<LineSpan>& lines);

}  // namespace bistrova::text
