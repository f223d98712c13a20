/*
 * Answers what the UTC time and the UTC offset are, from a fake when one is set and from the
 * device otherwise. Both readers copy what they need from the shared state under one mutex,
 * release it, and only then call the offset rule or the hook, so either callback may use the clock
 * again without deadlocking. The hook comes last, and its answer is what the caller gets.
 */
#include "platform/wall_clock.h"

#include <ctime>
#include <mutex>
#include <optional>

#include "platform/log.h"

namespace bistrova {
namespace {

struct Fake {
  WallClock::Instant now;
  WallClock::OffsetRule offset;
};

// The ad SDK stand-ins run on worker threads; keep the hook safe even if one ever asks.
std::mutex g_mutex;
std::optional<Fake> g_fake;
WallClock::ReadingHook g_hook;

std::chrono::seconds DeviceOffsetAt(WallClock::Instant at) {
  using namespace std::chrono;
  // Whole seconds straight from the ticks: nanosecond time points cannot hold year 1 or 9999.
  const std::time_t t = static_cast<std::time_t>(floor<seconds>(at.time_since_epoch()).count());
  std::tm local{};
  if (!localtime_r(&t, &local)) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      Log::Error("clock: no local time for this date; using UTC");
    }
    return seconds{0};
  }
  return seconds{local.tm_gmtoff};
}

}  // namespace

WallClock::Instant WallClock::NowUtc() {
  std::optional<Instant> read;
  decltype(g_hook.now) hook;
  {
    std::lock_guard lock(g_mutex);
    if (g_fake) read = g_fake->now;
    hook = g_hook.now;
  }
  if (!read) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    read = FromTimespec(now.tv_sec, now.tv_nsec);
  }
  return hook ? hook(*read) : *read;
}

// One second and 250 ns make 10,000,002 ticks; what is left below 100 ns is dropped.
WallClock::Instant WallClock::FromTimespec(int64_t seconds, long nanoseconds) {
  // Straight to 100-ns ticks: system_clock counts nanoseconds in 64 bits, which run out in
  // April 2262; ticks last until the year 29000.
  return Instant{Ticks{seconds * 10'000'000 + nanoseconds / 100}};
}

std::chrono::seconds WallClock::UtcOffset(Instant at) {
  OffsetRule rule;
  decltype(g_hook.offset) hook;
  {
    std::lock_guard lock(g_mutex);
    if (g_fake) rule = g_fake->offset;
    hook = g_hook.offset;
  }
  const std::chrono::seconds read = rule ? rule(at) : DeviceOffsetAt(at);
  return hook ? hook(at, read) : read;
}

void WallClock::SetReadingHook(ReadingHook hook) {
  std::lock_guard lock(g_mutex);
  g_hook = std::move(hook);
}

std::chrono::seconds WallClock::DeviceOffset(Instant at) { return DeviceOffsetAt(at); }

void WallClock::SetFake(Instant nowUtc, OffsetRule offset) {
  // An empty rule would read as "no fake" in UtcOffset, which would then ask the device, so a zero
  // offset stands in for it.
  if (!offset) offset = [](Instant) { return std::chrono::seconds{0}; };
  std::lock_guard lock(g_mutex);
  g_fake = Fake{nowUtc, std::move(offset)};
}

void WallClock::SetFake(Instant nowUtc, std::chrono::seconds fixedOffset) {
  SetFake(nowUtc, OffsetRule([fixedOffset](Instant) { return fixedOffset; }));
}

// Without a fake to move, this starts one with a zero offset, so a test may call it first.
void WallClock::SetFakeNow(Instant nowUtc) {
  std::lock_guard lock(g_mutex);
  if (g_fake)
    g_fake->now = nowUtc;
  else
    g_fake = Fake{nowUtc, [](Instant) { return std::chrono::seconds{0}; }};
}

void WallClock::Advance(Ticks by) {
  std::lock_guard lock(g_mutex);
  if (g_fake)
    g_fake->now += by;
  else
    Log::Error("clock: only a fake clock can be moved");
}

void WallClock::UseDevice() {
  std::lock_guard lock(g_mutex);
  g_fake.reset();
}

bool WallClock::isFake() {
  std::lock_guard lock(g_mutex);
  return g_fake.has_value();
}

}  // namespace bistrova
