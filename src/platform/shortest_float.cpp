#include "platform/shortest_float.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace bistrova {
namespace {

// {fmt} gives the shortest round-trip digits; only its layout differs (fixed up to 1e16), so
// its text is taken apart into digits and a decimal exponent and laid out again.
struct Decimal {
  std::string digits;  // no leading or trailing zeros; "0" for zero
  int exponent = 0;    // value = digits * 10^exponent
};

Decimal ShortestDigits(float magnitude) {
  const std::string text = fmt::format("{}", magnitude);
  Decimal d;
  int pointAt = -1;  // digits before the point
  int expPart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      pointAt = static_cast<int>(d.digits.size());
    } else if (c == 'e') {
      expPart = std::stoi(text.substr(i + 1));
      break;
    } else {
      d.digits += c;
    }
  }
  if (pointAt < 0) pointAt = static_cast<int>(d.digits.size());
  d.exponent = expPart + pointAt - static_cast<int>(d.digits.size());
  const auto first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return {"0", 0};
  d.digits.erase(0, first);
  while (d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

std::string Scientific(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.digits.size() > 1) s += '.' + d.digits.substr(1);
  const int e = d.exponent + static_cast<int>(d.digits.size()) - 1;
  s += e < 0 ? "e-" : "e+";
  const int a = e < 0 ? -e : e;
  if (a < 10) s += '0';
  s += std::to_string(a);
  return s;
}

std::string Fixed(const Decimal& d, float magnitude) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent >= 0) {
    // The value is a whole number; of the texts of this length the exact one is nearest
    // (1.2345679e11 is "123456790528", not "123456790000"). Only called where the fixed form
    // is no longer than the scientific one, so it fits in 64 bits.
    return std::to_string(static_cast<std::uint64_t>(magnitude));
  }
  if (n + d.exponent > 0) return d.digits.substr(0, n + d.exponent) + '.' + d.digits.substr(n + d.exponent);
  return "0." + std::string(-(n + d.exponent), '0') + d.digits;
}

}  // namespace

std::string ShortestFloat(float value) {
  if (std::isnan(value)) return "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  const float magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return sign + "inf";
  if (magnitude == 0.0f) return sign + "0";
  const Decimal d = ShortestDigits(magnitude);
  const std::string scientific = Scientific(d);
  // Fixed unless scientific is strictly shorter.
  const int fixedLength = d.exponent >= 0 ? static_cast<int>(d.digits.size()) + d.exponent
                          : static_cast<int>(d.digits.size()) + d.exponent > 0 ? static_cast<int>(d.digits.size()) + 1
                                                                               : 2 - d.exponent;
  if (fixedLength > static_cast<int>(scientific.size())) return sign + scientific;
  return sign + Fixed(d, magnitude);
}

}  // namespace bistrova
