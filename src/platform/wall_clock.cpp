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

std::chrono::seconds DeviceOffset(WallClock::Instant at) {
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
  {
    std::lock_guard lock(g_mutex);
    if (g_fake) return g_fake->now;
  }
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

std::chrono::seconds WallClock::UtcOffset(Instant at) {
  OffsetRule rule;
  {
    std::lock_guard lock(g_mutex);
    if (g_fake) rule = g_fake->offset;
  }
  if (rule) return rule(at);
  return DeviceOffset(at);
}

void WallClock::SetFake(Instant nowUtc, OffsetRule offset) {
  if (!offset) offset = [](Instant) { return std::chrono::seconds{0}; };
  std::lock_guard lock(g_mutex);
  g_fake = Fake{nowUtc, std::move(offset)};
}

void WallClock::SetFake(Instant nowUtc, std::chrono::seconds fixedOffset) {
  SetFake(nowUtc, OffsetRule([fixedOffset](Instant) { return fixedOffset; }));
}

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
