#include "core/save_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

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
struct Field {
  const char* key;
  Member member;
};
const std::array<Field, 18> kFields = {{
    {"orderCount", &GameData::orderCount},
    {"levelNum", &GameData::levelNum},
    {"coinNum", &GameData::coinNum},
    {"plateNum", &GameData::plateNum},
    {"foodCountNum", &GameData::foodCountNum},
    {"newIn", &GameData::newIn},
    {"foodName", &GameData::foodName},
    {"count", &GameData::count},
    {"eachPart", &GameData::eachPart},
    {"setLanguageNum", &GameData::setLanguageNum},
    {"isSetLanguage", &GameData::isSetLanguage},
    {"isLine", &GameData::isLine},
    {"lineUpMark", &GameData::lineUpMark},
    {"time", &GameData::time},
    {"lastTime", &GameData::lastTime},
    {"music", &GameData::music},
    {"sound", &GameData::sound},
    {"buildAllLevelNum", &GameData::buildAllLevelNum},
}};

// Serialization header: record type 0, root id 1, header id -1, version 1.0.
constexpr std::string_view kHeader{"\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 17};
constexpr char kStringRecord = 0x06;
constexpr std::string_view kStringObjectId{"\x01\x00\x00\x00", 4};
constexpr char kMessageEnd = 0x0B;

void AppendInt(std::string& out, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Standard escapes, UTF-8 kept raw; bytes that are not UTF-8 become U+FFFD so the file
// always reads back.
void AppendString(std::string& out, const std::string& s) {
  out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendValue(std::string& out, const GameData& d, const Field& field) {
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

bool ReadInt(const SaveJson& v, int32_t& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(i);
    return true;
  }
  return false;
}

std::string Describe(const SaveJson& v) {
  if (v.is_number_integer()) return v.dump() + " (not a 32-bit integer)";
  if (v.is_number_float()) return "the fractional number " + v.dump();
  return std::string("a ") + v.type_name();
}

// Reads one value into its field; on a mismatch says why.
bool ReadValue(const SaveJson& v, GameData& d, const Member& member, std::string& why) {
  return std::visit(
      [&](auto m) -> bool {
        auto& target = d.*m;
        using T = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<T, int32_t>) {
          if (ReadInt(v, target)) return true;
          why = "expected an integer, found " + Describe(v);
        } else if constexpr (std::is_same_v<T, bool>) {
          if (v.is_boolean()) {
            target = v.get<bool>();
            return true;
          }
          why = "expected true or false, found " + Describe(v);
        } else if constexpr (std::is_same_v<T, float>) {
          // The parser refuses numbers beyond the float range; integers always fit.
          if (v.is_number()) {
            target = v.get<float>();
            return true;
          }
          why = "expected a number, found " + Describe(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (v.is_string()) {
            target = v.get<std::string>();
            return true;
          }
          why = "expected a string, found " + Describe(v);
        } else {
          if (!v.is_array()) {
            why = "expected an array, found " + Describe(v);
            return false;
          }
          T list;
          list.reserve(v.size());
          for (std::size_t i = 0; i < v.size(); ++i) {
            const SaveJson& e = v[i];
            if constexpr (std::is_same_v<T, std::vector<int>>) {
              int32_t n = 0;
              if (!ReadInt(e, n)) {
                why = "element " + std::to_string(i) + ": expected an integer, found " + Describe(e);
                return false;
              }
              list.push_back(n);
            } else {
              if (!e.is_string()) {
                why = "element " + std::to_string(i) + ": expected a string, found " + Describe(e);
                return false;
              }
              list.push_back(e.get<std::string>());
            }
          }
          target = std::move(list);
          return true;
        }
        return false;
      },
      member);
}

}  // namespace

std::string FormatFloat(float value) {
  if (!std::isfinite(value)) return "0.0";
  std::string s = ShortestFloat(value);
  if (s.find('.') == std::string::npos) {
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
    out += kFields[i].key;
    out += "\":";
    AppendValue(out, data, kFields[i]);
  }
  out += '}';
  return out;
}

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
  out += EncodeLength(static_cast<uint32_t>(text.size()));
  out += text;
  out += kMessageEnd;
  return out;
}

std::string Serialize(const GameData& data) { return Frame(ToJson(data)); }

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
  for (int i = 0;; ++i) {
    if (pos >= bytes.size()) return fail("length prefix runs past the end of the file");
    const auto byte = static_cast<unsigned char>(bytes[pos++]);
    if (i == 4 && byte > 0x07) return fail("length prefix longer than 5 bytes or over 2^31-1");
    length |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) break;
  }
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

ReadResult ApplyJson(std::string_view text, GameData& data) {
  ReadResult result;
  SaveJson root;
  try {
    root = SaveJson::parse(text.begin(), text.end());
  } catch (const SaveJson::exception& e) {
    result.error = std::string("bad JSON: ") + e.what();
    return result;
  }
  if (!root.is_object()) {
    result.error = std::string("JSON root is ") + root.type_name() + ", not an object";
    return result;
  }
  GameData next = data;
  for (const Field& f : kFields) {
    auto it = root.find(f.key);
    if (it == root.end()) continue;
    std::string why;
    if (!ReadValue(*it, next, f.member, why)) {
      result.error = std::string("field \"") + f.key + "\": " + why;
      return result;
    }
  }
  data = std::move(next);
  result.ok = true;
  return result;
}

ReadResult Read(std::string_view bytes, GameData& data) {
  ReadResult result;
  const auto unframed = Unframe(bytes, &result.error);
  if (!unframed) return result;
  result = ApplyJson(unframed->text, data);
  result.trailingBytes = unframed->trailingBytes;
  return result;
}

}  // namespace bistrova::save_format
