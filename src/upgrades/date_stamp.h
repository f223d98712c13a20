#pragma once
// The date stamp of the last pause or quit, as kept in the record's lastTime: the decimal
// text of a signed 64-bit number whose bits 0..61 count 100-ns ticks since 0001-01-01
// 00:00 UTC and whose bit 63 marks a stamp taken from local time. The text is the same in
// every time zone; reading it back gives the local wall-clock moment of the device.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wall_clock.h"

namespace bistrova::datestamp {

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59.9999999, the range a stamp can name.
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Ticks since 0001-01-01 00:00 of the UTC instant (negative before it).
WallClock::Ticks SinceYearOne(WallClock::Instant utc);
// Local wall-clock time of the device at the instant, as ticks since 0001-01-01 00:00.
WallClock::Ticks LocalTicks(WallClock::Instant utc);

std::string Format(WallClock::Instant utc);
// The UTC instant of a stamp; none for a text that is not a stamp or names a moment
// outside the calendar's range.
std::optional<WallClock::Instant> Parse(std::string_view text);

}  // namespace bistrova::datestamp
