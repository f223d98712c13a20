#pragma once
// The device's calendar clock: the current UTC time and the device's offset from UTC. It is
// the one place the game reads the real date and time (the offline keeper's date stamps);
// everything else runs on the engine's game time. Tests put a fake in its place.
#include <chrono>
#include <cstdint>
#include <functional>
#include <ratio>
#include <utility>

namespace bistrova {

class WallClock {
 public:
  // 100-nanosecond ticks, the resolution of the date stamps.
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  // An instant, counted in UTC.
  using Instant = std::chrono::time_point<std::chrono::system_clock, Ticks>;
  // The offset from UTC in force at an instant (daylight saving included).
  using OffsetRule = std::function<std::chrono::seconds(Instant)>;

  static Instant NowUtc();
  static std::chrono::seconds UtcOffset(Instant at);
  // The device's own offset at an instant, from its time zone (TZ), fake or not.
  static std::chrono::seconds DeviceOffset(Instant at);
  // The instant of a POSIX clock reading.
  static Instant FromTimespec(int64_t seconds, long nanoseconds);

  // --- test hook: a fake clock that stands still until moved
  static void SetFake(Instant nowUtc, OffsetRule offset);
  static void SetFake(Instant nowUtc, std::chrono::seconds fixedOffset = std::chrono::seconds{0});
  static void SetFakeNow(Instant nowUtc);  // keeps the fake's offset rule
  static void Advance(Ticks by);
  static void UseDevice();
  static bool isFake();

  // --- recording and replaying: every reading the game makes passes through the hook,
  // which may note it (a recording) or answer with another (a replay). Either may be empty.
  struct ReadingHook {
    std::function<Instant(Instant read)> now;
    std::function<std::chrono::seconds(Instant at, std::chrono::seconds read)> offset;
  };
  static void SetReadingHook(ReadingHook hook);
  static void ClearReadingHook() { SetReadingHook({}); }
};

// A fake clock for the lifetime of a test; the device clock comes back afterwards.
class ScopedFakeWallClock {
 public:
  explicit ScopedFakeWallClock(WallClock::Instant nowUtc, std::chrono::seconds fixedOffset = std::chrono::seconds{0}) {
    WallClock::SetFake(nowUtc, fixedOffset);
  }
  ScopedFakeWallClock(WallClock::Instant nowUtc, WallClock::OffsetRule offset) {
    WallClock::SetFake(nowUtc, std::move(offset));
  }
  ~ScopedFakeWallClock() { WallClock::UseDevice(); }
  ScopedFakeWallClock(const ScopedFakeWallClock&) = delete;
  ScopedFakeWallClock& operator=(const ScopedFakeWallClock&) = delete;
};

}  // namespace bistrova
