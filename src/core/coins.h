#pragma once
// The coins held (the record's coinNum) have this one owner. Earning stops at the top of
// the 32-bit range instead of wrapping, spending never takes more than is held, and every
// change is announced, so the figures on screen follow without polling.
#include <cstdint>

#include "core/game_data.h"
#include "platform/event.h"

namespace bistrova {

class Coins {
 public:
  // Adds amount to the record's coins, stopping at the largest int; returns what was added.
  // A negative amount adds nothing (logged).
  static int Earn(GameData& record, int amount);
  // Takes price if that many are held and returns true; otherwise takes nothing.
  static bool Spend(GameData& record, int price);
  // Hears the coins held after every change. A listener on a scene object removes itself
  // when the object goes (the event outlives scenes).
  static UIEvent<int>& Changed();
};

// a + b for the counters of the record: stops at the ends of the 32-bit range.
int32_t SaturatingAdd(int32_t a, int32_t b);

}  // namespace bistrova
