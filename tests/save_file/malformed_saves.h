#pragma once
// One file of every kind the reader must refuse, with a word of the reason it should give.
// Also the source of the fuzz seed corpus.
#include <string>
#include <vector>

#include "core/save_format.h"
#include "save_test_support.h"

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
      {"string_for_int", framed(R"({"coinNum":"100"})"), "coinNum"},
      {"float_for_int", framed(R"({"levelNum":1.5})"), "levelNum"},
      {"int_over_int32", framed(R"({"coinNum":2147483648})"), "coinNum"},
      {"int_under_int32", framed(R"({"coinNum":-2147483649})"), "coinNum"},
      {"number_for_bool", framed(R"({"isLine":1})"), "isLine"},
      {"null_for_text", framed(R"({"lastTime":null})"), "lastTime"},
      {"text_for_float", framed(R"({"time":"0.5"})"), "time"},
      {"float_overflow", framed(R"({"time":1e39})"), "bad JSON"},
      {"string_in_int_list", framed(R"({"lineUpMark":[1,"2"]})"), "lineUpMark"},
      {"fraction_in_int_list", framed(R"({"eachPart":[0,0.5,0]})"), "eachPart"},
      {"huge_in_int_list", framed(R"({"foodCountNum":[4294967296]})"), "foodCountNum"},
      {"number_for_list", framed(R"({"foodCountNum":3})"), "foodCountNum"},
      {"number_in_text_array", framed(R"({"foodName":["apple",3]})"), "foodName"},
      // Good fields before the bad one must not be applied either.
      {"bad_after_good", framed(R"({"coinNum":999,"levelNum":7,"music":"off"})"), "music"},
  };
}

}  // namespace bistrova::testing_support
