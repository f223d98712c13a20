#pragma once
// The save file's bytes: the record as compact JSON text, wrapped as the root string of an
// MS-NRBF stream. The writer is exact (old saves and other readers depend on the bytes);
// the reader is strict about the framing and reads the JSON content field by field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_data.h"

namespace bistrova::save_format {

// Compact JSON object of the 18 fields in declaration order.
std::string ToJson(const GameData& data);

// Shortest digits that read back to the same 32-bit value, always with a fraction part
// ("600.0", "1.0e-07"). A non-finite value has no JSON form and is written as 0.0.
std::string FormatFloat(float value);

// The 7-bit variable-length integer of MS-NRBF string lengths: 1 to 5 bytes.
std::string EncodeLength(uint32_t length);

// Header, string record holding text, message end.
std::string Frame(std::string_view text);

// Frame(ToJson(data)): the whole file.
std::string Serialize(const GameData& data);

struct Unframed {
  std::string_view text;          // the root string, pointing into the given bytes
  std::size_t trailingBytes = 0;  // after the message end; not ours, ignored
};
// The root string of a stream, or nullopt with *error set.
std::optional<Unframed> Unframe(std::string_view bytes, std::string* error);

struct ReadResult {
  bool ok = false;    // the bytes are a save file; refused fields aside, it was read
  std::string error;  // why the bytes were refused as a whole
  struct Refused {
    std::string key;  // the field left as it was
    std::string why;
  };
  std::vector<Refused> refused;
  std::vector<std::string> missing;  // fields the text has no member for: they kept their values
  std::vector<std::string> unknown;  // members naming no field: ignored
  std::size_t trailingBytes = 0;
};

// Overwrites the fields named in the JSON text, field by field; keys naming no field are
// ignored, missing keys keep the current value (both are listed in the result). A value of the wrong type or outside
// what the game can use leaves its field as it was and is listed in refused. Bytes that are not a JSON object change
// nothing (ok false).
ReadResult ApplyJson(std::string_view json, GameData& data);

// Unframe, then ApplyJson. Never throws.
ReadResult Read(std::string_view bytes, GameData& data);

}  // namespace bistrova::save_format
