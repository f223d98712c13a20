// Any bytes may sit in the save file. The reader must never crash, and whatever it accepts
// must survive a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/game_data.h"
#include "core/save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace bistrova;
  GameData loaded;
  const GameData fresh = loaded;
  const auto result = save_format::Read(std::string_view(reinterpret_cast<const char*>(data), size), loaded);
  if (!result.ok) {
    if (result.error.empty() || !(loaded == fresh)) std::abort();  // refused, so untouched
    return 0;
  }
  const std::string written = save_format::Serialize(loaded);
  GameData reread;
  if (!save_format::Read(written, reread).ok || !(reread == loaded)) std::abort();
  if (save_format::Serialize(reread) != written) std::abort();
  return 0;
}
