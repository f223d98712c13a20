#pragma once
// The shortest text that reads back as the same float, in the form std::to_chars gives without
// a format ("0.1", "1e+05", "123456790528", "3.4028235e+38"). Every build writes floats
// through this one function, so a save file has the same bytes wherever it was written, even
// where the standard library lacks floating-point to_chars (the browser build).
#include <string>

namespace bistrova {

// Non-finite values give "inf", "-inf" or "nan" (callers that store numbers check first).
std::string ShortestFloat(float value);

}  // namespace bistrova
