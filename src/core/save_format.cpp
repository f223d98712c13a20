/*
 * Turns the game record into the bytes of the save file and back. Writing builds the JSON text in
 * the order of one field table and wraps it in a header, a length and an end byte; reading checks
 * and removes that wrapping, parses the text and copies the values in through the same table. Bad
 * framing or text that is not a JSON object ends the read before the record is touched, while a
 * bad value costs only its own field. Nothing is remembered between calls: the caller owns the
 * record, and what was refused, missing or unknown goes back in the result.
 */
#include "core/save_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "core/foods_type.h"
#include "platform/log.h"
#include "platform/shortest_float.h"

namespace bistrova::save_format {
namespace {

using nlohmann::json;
// Reading with float as the number type makes the library round each decimal text straight to
// a 32-bit float; going through double first rounds some values to the wrong neighbour.
using SaveJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// One table drives both the writer and the reader, so key order and types cannot drift.
using Member = std::variant<int32_t GameData::*, bool GameData::*, float GameData::*, std::string GameData::*,
                            std::vector<int> GameData::*, std::vector<std::string> GameData::*>;

// The values the game can work with. An int field or the elements of an int list must lie
// in [min, max]; a list must hold minSize to maxSize elements, all different if distinct.
// A float only has a lower bound (and must be finite, which JSON numbers always are).
constexpr int64_t kNoMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kNoMax = std::numeric_limits<int32_t>::max();
// The defaults allow the whole 32-bit range and a list of any length, so a table row names only
// what it narrows. Bool and string fields ignore their limits, and a list of strings is checked
// for its size alone.
struct Limits {
  int64_t min = kNoMin;
  int64_t max = kNoMax;
  std::size_t minSize = 0;
  std::size_t maxSize = std::numeric_limits<std::size_t>::max();
  bool distinct = false;
};

// The type of the member pointer selects the branch in AppendValue and ReadValue, so a row needs
// no separate type tag.
struct Field {
  const char* key;
  Member member;
  Limits limits = {};
};

// Ingredients are numbered from 0, so with 27 of them the last valid number is 26.
constexpr int64_t kLastFood = kFoodsTypeCount - 1;
// The director lays out two to five dishes.
constexpr int64_t kFewestDishes = 2;
constexpr int64_t kMostDishes = 5;

// Row order is the key order of the written text; reading looks keys up by name, so there it does
// not matter. A new field needs its row and a higher count together: a count above the number of
// rows would leave rows with a null key.
const std::array<Field, 18> kFields = {{
    {"orderCount", &GameData::orderCount, {.min = 0, .max = 4}},
    {"levelNum", &GameData::levelNum, {.min = 1}},
    {"coinNum", &GameData::coinNum, {.min = 0}},
    {"plateNum", &GameData::plateNum, {.min = kFewestDishes, .max = kMostDishes}},
    {"foodCountNum", &GameData::foodCountNum, {.min = 0, .max = kLastFood, .maxSize = kMostDishes, .distinct = true}},
    {"newIn", &GameData::newIn},
    {"foodName", &GameData::foodName},
    {"count", &GameData::count, {.min = 0, .max = 3}},
    {"eachPart", &GameData::eachPart, {.min = 0, .max = 3, .minSize = 3, .maxSize = 3}},
    {"setLanguageNum", &GameData::setLanguageNum, {.min = 0, .max = 2}},
    {"isSetLanguage", &GameData::isSetLanguage},
    {"isLine", &GameData::isLine},
    {"lineUpMark", &GameData::lineUpMark, {.min = 0, .max = 5, .maxSize = 4, .distinct = true}},
    {"time", &GameData::time, {.min = 0}},
    {"lastTime", &GameData::lastTime},
    {"music", &GameData::music, {.min = 0, .max = 1}},
    {"sound", &GameData::sound, {.min = 0, .max = 1}},
    {"buildAllLevelNum", &GameData::buildAllLevelNum, {.min = 0}},
}};

// Serialization header: record type 0, root id 1, header id -1, version 1.0.
constexpr std::string_view kHeader{"\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17};
constexpr char kStringRecord = 0x06;
constexpr std::string_view kStringObjectId{"\x01\x00\x00\x00", 4};
constexpr char kMessageEnd = 0x0B;

// 24 characters hold the longest 64-bit value, 19 digits and a sign, so the conversion cannot run
// out of room and its error code needs no check.
void AppendInt(std::string& out, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Standard escapes, UTF-8 kept raw; bytes that are not UTF-8 become U+FFFD so the file
// always reads back.
void AppendString(std::string& out, const std::string& s) {
  // With its default handler dump throws on invalid UTF-8, which would break off the whole write
  // because of one bad text.
  out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendValue(std::string& out, const GameData& d, const Field& field) {
  // The lambda is compiled once for each pointer type in Member, with T as the type of the field.
  // The last branch serves both list types, so a new type in Member needs its own branch before
  // it.
  std::visit(
      [&](auto m) {
        const auto& v = d.*m;
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) {
          AppendInt(out, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, float>) {
          if (!std::isfinite(v))
            Log::Error(std::string("save: ") + field.key + " is not a finite number, written as 0.0");
          // FormatFloat turns a non-finite value into 0.0 by itself; the check above only logs it,
          // because the key is known here and not there.
          out += FormatFloat(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          AppendString(out, v);
        } else {
          out += '[';
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            if constexpr (std::is_same_v<T, std::vector<int>>)
              AppendInt(out, v[i]);
            else
              AppendString(out, v[i]);
          }
          out += ']';
        }
      },
      field.member);
}

// Words the limit for a value already known to break it. Without an upper limit the value can only
// be too low, so coinNum -5 gives "below 0"; music 2 gives "expected 0 or 1", and orderCount 7
// gives "outside 0 to 4".
std::string RangeText(const Limits& l) {
  if (l.max == kNoMax) return "below " + std::to_string(l.min);
  if (l.max == l.min + 1) return "expected " + std::to_string(l.min) + " or " + std::to_string(l.max);
  return "outside " + std::to_string(l.min) + " to " + std::to_string(l.max);
}

// A number too large even for a double cannot be parsed at all; the reader first turns each
// such number into a marked string, so only the member holding it is refused.
constexpr std::string_view kOverflowMark = "\x01overflow:";

// Gives back the number as it was written in the file, or nullopt for everything else. The readers
// ask this before trusting the type, since a marked number would otherwise pass for an ordinary
// string.
template <class Json>
std::optional<std::string> Overflowed(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  const auto& s = v.template get_ref<const std::string&>();
  if (!s.starts_with(kOverflowMark)) return std::nullopt;
  return s.substr(kOverflowMark.size());
}

// The JSON text with every number beyond the double range replaced by a marked string.
std::optional<std::string> MarkOverflows(std::string_view text) {
  // Stays empty until the first overflow, so an ordinary save is parsed from its own bytes without
  // a copy.
  std::optional<std::string> out;
  // End of the part of text already carried over into out.
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      // Strings are stepped over whole, because digits inside them are not numbers. A backslash
      // takes the next character with it, so an escaped quote does not end the string. An unclosed
      // string runs to the end of the text and is left for the parser to refuse.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    // The token is gathered loosely, without checking the grammar of a number: "1-2" is taken as
    // one token, strtod reads a finite 1 from it, and the text stays as it is for the parser to
    // refuse.
    std::size_t end = i + 1;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                 text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
      ++end;
    const std::string token(text.substr(i, end - i));
    if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
      if (!out) out.emplace();
      out->append(text.substr(copied, i - copied));
      // JSON forbids a raw control character inside a string, so the mark is written as the
      // six-character escape; the parser turns it back into the single byte that kOverflowMark
      // begins with.
      out->append("\"\\u0001overflow:").append(token).append("\"");
      copied = end;
    }
    i = end;
  }
  if (out) out->append(text.substr(copied));
  return out;
}

template <class Json>
std::string Describe(const Json& v) {
  // This test comes first because a marked number has the type of a string and would be described
  // as one.
  if (auto token = Overflowed(v)) return "the number " + *token;
  if (v.is_number_integer()) return "the integer " + v.dump();
  if (v.is_number_float()) return "the fractional number " + v.dump();
  if (v.is_boolean() || v.is_null()) return v.dump();
  if (v.is_string()) {
    // Enough to recognise it; a whole stray text does not belong on one log line.
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40) {
      // The text includes its opening quote. Cutting at 36 bytes and adding three dots and a
      // closing quote gives at most 40, the same length up to which a text is shown whole.
      std::size_t cut = 36;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 letters
      text = text.substr(0, cut) + "...\"";
    }
    return "a string " + text;
  }
  return std::string("an ") + v.type_name();  // array, object
}

// An int within its limits, or why not. Only a number beyond int32 is said to be one.
template <class Json>
bool ReadInt(const Json& v, const Limits& limits, int32_t& out, std::string& why) {
  if (auto token = Overflowed(v)) {
    why = "found " + *token + ", outside the 32-bit range";
    return false;
  }
  // The parser keeps 3.0 as a fractional number, so it is refused here even though its value is
  // whole.
  if (!v.is_number_integer()) {
    why = "expected an integer, found " + Describe(v);
    return false;
  }
  int64_t n = 0;
  if (v.is_number_unsigned()) {
    const auto u = v.template get<uint64_t>();
    // The parser stores integers without a minus sign as unsigned. Those above the int range are
    // pinned to 2147483648, which still fails the check below; a plain conversion would turn
    // 18446744073709551615 into -1, which a field without a lower limit would accept.
    n = u > static_cast<uint64_t>(kNoMax) ? kNoMax + 1 : static_cast<int64_t>(u);
  } else {
    n = v.template get<int64_t>();
  }
  // Tested before the field's own limits so that the message names the right reason. It prints the
  // parsed value and not n, which may have been pinned above.
  if (n < kNoMin || n > kNoMax) {
    why = "found " + v.dump() + ", outside the 32-bit range";
    return false;
  }
  if (n < limits.min || n > limits.max) {
    why = "found " + std::to_string(n) + ", " + RangeText(limits);
    return false;
  }
  out = static_cast<int32_t>(n);
  return true;
}

template <class Json>
bool ReadFloat(const Json& v, const Limits& limits, float& out, std::string& why) {
  if (auto token = Overflowed(v)) {
    why = "found " + *token + ", beyond the 32-bit float range";
    return false;
  }
  // Whole numbers count as well, so "time":600 is accepted like 600.0.
  if (!v.is_number()) {
    why = "expected a number, found " + Describe(v);
    return false;
  }
  const auto d = v.template get<double>();
  // The value is compared as a double, so 1e39 is still seen as too large instead of having become
  // infinity. Written as a negated "at most", the test would also refuse a NaN.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    why = "found " + v.dump() + ", beyond the 32-bit float range";
    return false;
  }
  if (d < static_cast<double>(limits.min)) {
    why = "found " + v.dump() + ", below " + std::to_string(limits.min);
    return false;
  }
  out = v.template get<float>();
  return true;
}

// Reads one value into its field; on a mismatch leaves the field alone and says why.
template <class Json>
bool ReadValue(const Json& v, GameData& d, const Field& field, std::string& why) {
  const Limits& limits = field.limits;
  return std::visit(
      [&](auto m) -> bool {
        auto& target = d.*m;
        using T = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<T, int32_t>) {
          return ReadInt(v, limits, target, why);
        } else if constexpr (std::is_same_v<T, bool>) {
          if (v.is_boolean()) {
            target = v.template get<bool>();
            return true;
          }
          why = "expected true or false, found " + Describe(v);
        } else if constexpr (std::is_same_v<T, float>) {
          return ReadFloat(v, limits, target, why);
        } else if constexpr (std::is_same_v<T, std::string>) {
          // A marked string was a number in the file, so it is refused for a text field as well.
          if (v.is_string() && !Overflowed(v)) {
            target = v.template get<std::string>();
            return true;
          }
          why = "expected a string, found " + Describe(v);
        } else {
          if (!v.is_array()) {
            why = "expected an array, found " + Describe(v);
            return false;
          }
          if (v.size() < limits.minSize || v.size() > limits.maxSize) {
            // An eachPart of two elements reads "found 2 elements, expected 3"; a lineUpMark of
            // six reads "found 6 elements, at most 4".
            why = "found " + std::to_string(v.size()) + " elements, " +
                  (limits.minSize == limits.maxSize ? "expected " + std::to_string(limits.minSize)
                                                    : "at most " + std::to_string(limits.maxSize));
            return false;
          }
          // The elements are gathered aside and moved into the field only after the last one has
          // passed, so a bad element leaves the old list whole.
          T list;
          list.reserve(v.size());
          for (std::size_t i = 0; i < v.size(); ++i) {
            const Json& e = v[i];
            const std::string at = "element " + std::to_string(i) + ": ";
            if constexpr (std::is_same_v<T, std::vector<int>>) {
              int32_t n = 0;
              std::string elementWhy;
              // Only the 32-bit range is checked here. The table's limits follow separately, so
              // that the message can read "element 2: 9 is outside 0 to 5".
              if (!ReadInt(e, Limits{}, n, elementWhy)) {
                why = at + elementWhy;
                return false;
              }
              if (n < limits.min || n > limits.max) {
                why = at + std::to_string(n) + " is " + RangeText(limits);
                return false;
              }
              // A linear search is enough: the lists marked distinct hold at most five elements.
              // For [1,1] the second element is refused, and the whole list with it.
              if (limits.distinct && std::find(list.begin(), list.end(), n) != list.end()) {
                why = at + std::to_string(n) + " is listed twice";
                return false;
              }
              list.push_back(n);
            } else {
              if (!e.is_string() || Overflowed(e)) {
                why = at + "expected a string, found " + Describe(e);
                return false;
              }
              list.push_back(e.template get<std::string>());
            }
          }
          target = std::move(list);
          return true;
        }
        return false;
      },
      field.member);
}

template <class Json>
ReadResult ApplyFields(const Json& root, GameData& data) {
  ReadResult result;
  if (!root.is_object()) {
    result.error = std::string("JSON root is ") + root.type_name() + ", not an object";
    return result;
  }
  for (const auto& [key, value] : root.items()) {
    (void)value;
    // Unknown keys are only reported; the values are taken by the loop over the table below.
    if (std::none_of(kFields.begin(), kFields.end(), [&name = key](const Field& f) { return name == f.key; }))
      result.unknown.push_back(key);
  }
  for (const Field& f : kFields) {
    auto it = root.find(f.key);
    if (it == root.end()) {
      result.missing.emplace_back(f.key);
      continue;
    }
    std::string why;
    if (!ReadValue(*it, data, f, why)) result.refused.push_back({f.key, why});
  }
  // Set even when fields were refused or missing, so a caller who needs a complete record must
  // look at those lists too.
  result.ok = true;
  return result;
}

}  // namespace

std::string FormatFloat(float value) {
  if (!std::isfinite(value)) return "0.0";
  std::string s = ShortestFloat(value);
  if (s.find('.') == std::string::npos) {
    // The fraction belongs before an exponent: "1e-07" has its e at index 1 and becomes "1.0e-07",
    // while "600" has none and gets ".0" at the end.
    const auto e = s.find('e');
    s.insert(e == std::string::npos ? s.size() : e, ".0");
  }
  return s;
}

std::string ToJson(const GameData& data) {
  std::string out;
  out.reserve(640);
  out += '{';
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (i) out += ',';
    out += '"';
    // The keys go out without escaping, so a key in the table must not contain a quote, a
    // backslash or a control character.
    out += kFields[i].key;
    out += "\":";
    AppendValue(out, data, kFields[i]);
  }
  out += '}';
  return out;
}

// Writes seven bits at a time, lowest first, with the top bit set on each byte that has a
// successor. For 300 the low seven bits are 0x2C and 2 remains, so the bytes are 0xAC 0x02. The
// loop runs at least once, so length 0 still gives one zero byte.
std::string EncodeLength(uint32_t length) {
  std::string out;
  do {
    auto byte = static_cast<unsigned char>(length & 0x7F);
    length >>= 7;
    if (length) byte |= 0x80;
    out += static_cast<char>(byte);
  } while (length);
  return out;
}

std::string Frame(std::string_view text) {
  std::string out;
  out.reserve(kHeader.size() + 1 + kStringObjectId.size() + 5 + text.size() + 1);
  out += kHeader;
  out += kStringRecord;
  out += kStringObjectId;
  // The length counts bytes of UTF-8, not letters.
  out += EncodeLength(static_cast<uint32_t>(text.size()));
  out += text;
  out += kMessageEnd;
  return out;
}

std::string Serialize(const GameData& data) { return Frame(ToJson(data)); }

// The checks go through the bytes from front to back, each making sure of what the next one reads.
// The returned text is a view, so the caller must keep bytes alive while using it. error may be
// null, and success leaves it alone.
std::optional<Unframed> Unframe(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Unframed> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::size_t prefixAt = kHeader.size() + 1 + kStringObjectId.size();
  if (bytes.size() < prefixAt)
    return fail("file too short for the stream header (" + std::to_string(bytes.size()) + " bytes)");
  for (std::size_t i = 0; i < kHeader.size(); ++i)
    if (bytes[i] != kHeader[i]) return fail("bad stream header at byte " + std::to_string(i));
  if (bytes[kHeader.size()] != kStringRecord)
    return fail("root record is not a string object (record type " +
                std::to_string(static_cast<unsigned char>(bytes[kHeader.size()])) + ")");
  if (bytes.substr(kHeader.size() + 1, kStringObjectId.size()) != kStringObjectId)
    return fail("root string does not have object id 1");

  // Low seven bits first; the fifth byte may carry only the top three bits of a 31-bit value.
  uint32_t length = 0;
  std::size_t pos = prefixAt;
  // A fifth byte with its top bit set is above 0x07 and refused, so i ends at 4 and the shift at
  // 28 at most. The bytes 0xAC 0x02 give 0x2C plus 2 shifted by seven: 44 + 256 = 300.
  for (int i = 0;; ++i) {
    if (pos >= bytes.size()) return fail("length prefix runs past the end of the file");
    const auto byte = static_cast<unsigned char>(bytes[pos++]);
    if (i == 4 && byte > 0x07) return fail("length prefix longer than 5 bytes or over 2^31-1");
    length |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) break;
  }
  // Compared with what is left instead of adding length to pos; pos is at most the size here, so
  // the subtraction cannot wrap.
  if (length > bytes.size() - pos)
    return fail("string of " + std::to_string(length) + " bytes runs past the end of the file (" +
                std::to_string(bytes.size() - pos) + " left)");
  Unframed result;
  result.text = bytes.substr(pos, length);
  pos += length;
  if (pos >= bytes.size()) return fail("message end record missing");
  if (bytes[pos] != kMessageEnd)
    return fail("expected the message end record after the string, found record type " +
                std::to_string(static_cast<unsigned char>(bytes[pos])));
  result.trailingBytes = bytes.size() - pos - 1;
  return result;
}

ReadResult ApplyJson(std::string_view json, GameData& data) {
  const std::optional<std::string> marked = MarkOverflows(json);
  // text may point into marked, so marked has to live until both parses below are done.
  const std::string_view text = marked ? std::string_view(*marked) : json;
  // Parsing ends before ApplyFields starts, so a parse that throws has changed nothing in data and
  // the second attempt begins from the same record. The catch for out_of_range must stand first,
  // because the general exception type would take it as well. With 1e39 in the time field the
  // float parse throws, the double parse succeeds, and ReadFloat refuses just that field.
  try {
    return ApplyFields(SaveJson::parse(text.begin(), text.end()), data);
  } catch (const SaveJson::out_of_range&) {
    // A number beyond the float range (only a foreign file has one): read the text with
    // double numbers instead, so the field holding it is the only one refused.
  } catch (const SaveJson::exception& e) {
    ReadResult result;
    result.error = std::string("bad JSON: ") + e.what();
    return result;
  }
  try {
    return ApplyFields(json::parse(text.begin(), text.end()), data);
  } catch (const json::exception& e) {
    ReadResult result;
    result.error = std::string("bad JSON: ") + e.what();
    return result;
  }
}

ReadResult Read(std::string_view bytes, GameData& data) {
  ReadResult result;
  const auto unframed = Unframe(bytes, &result.error);
  if (!unframed) return result;
  result = ApplyJson(unframed->text, data);
  // Set after ApplyJson, whose result replaces the whole object and knows nothing of the framing.
  result.trailingBytes = unframed->trailingBytes;
  return result;
}

}  // namespace bistrova::save_format
