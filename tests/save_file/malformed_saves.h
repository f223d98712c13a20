#pragma once
// One file of every kind the reader must refuse, with a word of the reason it should give.
// Also the source of the fuzz seed corpus.
#include <string>
#include <vector>

#include "core/save_format.h"
#include "support/save_test_support.h"

namespace bistrova::testing_support {

struct MalformedSave {
  std::string name;
  std::string bytes;
  std::string reason;  // part of the error text
};

inline std::vector<MalformedSave> MalformedSaves() {
  const std::string good = save_format::Serialize(FirstRunRecord());
  const std::string head = good.substr(0, 22);  // header and string record, up to the length
  auto with = [&](std::size_t at, char byte) {
    std::string b = good;
    b[at] = byte;
    return b;
  };
  auto framed = [](const std::string& json) { return save_format::Frame(json); };
  return {
      {"empty", "", "too short"},
      {"cut_in_header", good.substr(0, 12), "too short"},
      {"not_a_header", with(0, 0x01), "bad stream header"},
      {"wrong_header_id", with(5, 0x00), "bad stream header"},
      {"wrong_version", with(9, 0x02), "bad stream header"},
      {"root_not_string", with(17, 0x05), "not a string object"},
      {"wrong_object_id", with(18, 0x02), "object id"},
      {"cut_in_length", head + "\x9F", "runs past the end"},
      {"length_over_5_bytes", head + std::string("\x80\x80\x80\x80\x80\x01", 6), "longer than 5"},
      {"length_over_int32", head + std::string("\xFF\xFF\xFF\xFF\x08", 5), "longer than 5"},
      {"string_past_end", good.substr(0, good.size() - 10), "runs past the end"},
      {"no_message_end", good.substr(0, good.size() - 1), "message end"},
      {"wrong_message_end", with(good.size() - 1, 0x0C), "message end"},
      {"bad_json", framed(R"({"coinNum":)"), "bad JSON"},
      {"bad_utf8", framed("{\"lastTime\":\"\xFF\"}"), "bad JSON"},
      {"root_not_object", framed("[1,2,3]"), "not an object"},
      // A value of the wrong type or range spoils only its own field (field_fallback_test).
  };
}

}  // namespace bistrova::testing_support
