// Any bytes may sit in the preference file. Parse must never crash, and whatever it accepts
// must survive a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using bistrova::Prefs;
  auto parsed = Prefs::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  const std::string written = Prefs::Serialize(*parsed);
  auto reread = Prefs::Parse(written);
  if (!reread || *reread != *parsed) std::abort();
  if (Prefs::Serialize(*reread) != written) std::abort();
  return 0;
}
