#pragma once
// UTF-8 decoding for the text engine: codepoints plus the byte where each one starts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bistrova::text {

constexpr uint32_t kReplacementChar = 0xFFFD;

// Appends the codepoints of utf8 to codepoints and the byte offset of each one to offsets.
// A malformed sequence becomes one U+FFFD per bad byte; returns false when there was one.
bool DecodeUtf8(std::string_view utf8, std::vector<uint32_t>& codepoints, std::vector<uint32_t>& offsets);

// "U+0628" for log lines.
std::string CodepointName(uint32_t cp);

}  // namespace bistrova::text
