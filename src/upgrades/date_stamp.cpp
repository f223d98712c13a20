/*
 * Turns UTC instants into decimal stamps and back. Both directions share one bit layout, so Format
 * and Parse must change together. Local time enters only Parse's range check, never the stored
 * ticks.
 */
#include "upgrades/date_stamp.h"

#include <charconv>
#include <chrono>
#include <cstdint>

namespace bistrova::datestamp {
namespace {

using std::chrono::sys_days;

constexpr uint64_t kLocalKind = uint64_t{1} << 63;
constexpr uint64_t kUtcKind = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = kUtcKind - 1;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
constexpr int64_t kTicksPerDay = 864'000'000'000;

constexpr WallClock::Instant kYearOne{
    std::chrono::time_point_cast<WallClock::Ticks>(sys_days{std::chrono::year{1} / 1 / 1})};

}  // namespace

WallClock::Ticks SinceYearOne(WallClock::Instant utc) { return utc - kYearOne; }

WallClock::Ticks LocalTicks(WallClock::Instant utc) { return SinceYearOne(utc) + WallClock::UtcOffset(utc); }

std::string Format(WallClock::Instant utc) {
  int64_t ticks = SinceYearOne(utc).count();
  // A moment just before year 1 in UTC (local time already in it) wraps into the top of
  // the tick range.
  if (ticks < 0) ticks += kTicksCeiling;
  const uint64_t bits = (static_cast<uint64_t>(ticks) & kTicksMask) | kLocalKind;
  // Bit 63 is set, so the signed text is negative.
  return std::to_string(static_cast<int64_t>(bits));
}

std::optional<WallClock::Instant> Parse(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Rejects empty text, overflow and trailing characters.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  const auto bits = static_cast<uint64_t>(value);
  if ((bits & kLocalKind) == 0 || (bits & kUtcKind) != 0) return std::nullopt;
  auto ticks = static_cast<int64_t>(bits & kTicksMask);
  // Undoes the wrap in Format: -1 tick is stored as 2^62 - 1 and returns as -1. kMaxTicks lies far
  // below this last day, so no calendar date is mistaken for a wrapped one.
  if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
  const WallClock::Instant utc = kYearOne + WallClock::Ticks{ticks};
  const int64_t local = LocalTicks(utc).count();
  if (local < 0 || local > kMaxTicks) return std::nullopt;
  return utc;
}

}  // namespace bistrova::datestamp
