// Word wrap and UTF-8 decoding on synthetic widths: no fonts needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/line_breaker.h"
#include "app/text/utf8.h"

namespace bistrova::text {
namespace {

// Runs the line breaker without shaping, by giving it the flags and widths it needs directly. Wrap
// decodes the text, marks the breaks, builds running widths and turns the resulting spans back
// into strings, which the table compares with the expected lines. The later tests call BreakLines
// with a hand-made cluster and DecodeUtf8 with malformed bytes. Spans count codepoints while
// strings count bytes, and the decoder's offsets link the two.
struct WrapCase {
  const char* name;
  std::string text;
  float maxWidth;  // every codepoint is 1 wide
  std::vector<std::string> lines;
  bool cut;
};

std::vector<std::string> Wrap(const std::string& utf8, float maxWidth, bool& cut) {
  std::vector<uint32_t> cps;
  std::vector<uint32_t> offsets;
  DecodeUtf8(utf8, cps, offsets);
  // A closing offset, so that a span ending at the last codepoint can still look up
  // offsets[s.end].
  offsets.push_back(static_cast<uint32_t>(utf8.size()));
  std::vector<uint8_t> flags(cps.size(), kClusterStart);
  MarkBreaks(cps, flags);
  std::vector<float> prefix(cps.size() + 1);
  // prefix[i] is the width before codepoint i, so a span's width is prefix[end] - prefix[start].
  // That is why there is one entry more than codepoints.
  for (size_t i = 0; i < cps.size(); ++i) prefix[i + 1] = prefix[i] + 1.0f;
  std::vector<LineSpan> spans;
  cut = BreakLines(flags, prefix, maxWidth, spans);
  std::vector<std::string> lines;
  for (const LineSpan& s : spans) {
    EXPECT_FLOAT_EQ(s.width, static_cast<float>(s.end - s.start));
    lines.push_back(utf8.substr(offsets[s.start], offsets[s.end] - offsets[s.start]));
  }
  return lines;
}

TEST(LineBreaker, WrapsAtSpacesAndBetweenIdeographs) {
  // A width of 0 means no limit, and empty text still gives one empty line. Spaces at a break
  // belong to neither line: "aaa    bbb" at 3 gives two lines of width 3. For "金币，第1天" at 2,
  // filling the first line with 金币 would leave the comma to start the next, so 币 moves down with
  // it. The cut flag is set only where a word had to be split.
  const WrapCase cases[] = {
      {"fits", "Coins Day", 20, {"Coins Day"}, false},
      {"no box", "Coins Day 1 and more", 0, {"Coins Day 1 and more"}, false},
      {"at spaces", "aa bb cc dd", 5, {"aa bb", "cc dd"}, false},
      {"spaces hang", "aaa    bbb", 3, {"aaa", "bbb"}, false},
      {"exact fit", "abc def", 3, {"abc", "def"}, false},
      {"ideographs", "简体中文金币", 4, {"简体中文", "金币"}, false},
      {"ideographs and digits", "第1天金币", 2, {"第1", "天金", "币"}, false},
      {"no comma at line start", "金币，第1天", 2, {"金", "币，", "第1", "天"}, false},
      {"no break inside latin", "abcdef", 3, {"abc", "def"}, true},
      {"long word cut", "ab abcdefgh", 3, {"ab", "abc", "def", "gh"}, true},
      {"leading spaces stay", "  abcd", 3, {"  a", "bcd"}, true},
      {"arabic words", "بالعربية عملات اليوم", 14, {"بالعربية عملات", "اليوم"}, false},
      {"empty", "", 10, {""}, false},
  };
  for (const WrapCase& c : cases) {
    bool cut = false;
    EXPECT_EQ(Wrap(c.text, c.maxWidth, cut), c.lines) << c.name;
    EXPECT_EQ(cut, c.cut) << c.name;
  }
}

TEST(LineBreaker, NeverBreaksInsideACluster) {
  // Codepoints 1 and 2 belong to cluster 0 (a ligature or a base with marks).
  const std::vector<uint8_t> flags = {kClusterStart, 0, 0, kClusterStart, kClusterStart};
  // The cluster's whole width of 1 sits on its first codepoint, and the other two add nothing.
  const std::vector<float> prefix = {0, 1, 1, 1, 2, 3};
  std::vector<LineSpan> spans;
  // No cluster fits in 0.5, yet each line still takes one whole cluster, so the loop moves on and
  // the result reports a cut.
  EXPECT_TRUE(BreakLines(flags, prefix, 0.5f, spans));
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].next, 3);
  EXPECT_EQ(spans[1].next, 4);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
    std::vector<uint32_t> offsets;
    bool clean;
  };
  // Each rejected byte gives one U+FFFD at its own offset, and decoding resumes at the next byte,
  // so the 'a' after a broken sequence survives at offset 2. The last case would decode to a value
  // above U+10FFFF.
  const Case cases[] = {
      {"a\xC3\xA9\xE9\x87\x91\xF0\x9F\x8D\x9E", {'a', 0xE9, 0x91D1, 0x1F35E}, {0, 1, 3, 6}, true},
      {"\xC3", {0xFFFD}, {0}, false},  // truncated
      {"\xE9\x87"
       "a",
       {0xFFFD, 0xFFFD, 'a'},
       {0, 1, 2},
       false},
      {"\xC0\xAF", {0xFFFD, 0xFFFD}, {0, 1}, false},                 // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, {0, 1, 2}, false},  // surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, {0, 1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> cps, offsets;
    EXPECT_EQ(DecodeUtf8(c.bytes, cps, offsets), c.clean);
    EXPECT_EQ(cps, c.codepoints);
    EXPECT_EQ(offsets, c.offsets);
  }
}

}  // namespace
}  // namespace bistrova::text
