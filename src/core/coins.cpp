/*
 * Changes the coin count in the record within the 32-bit range, and tells listeners the new total
 * only when it really changed.
 */
#include "core/coins.h"

#include <limits>
#include <string>

#include "platform/log.h"

namespace bistrova {

int32_t SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Only operands of the same sign can overflow, so the sign of b tells which end was passed.
  return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

UIEvent<int>& Coins::Changed() {
  static UIEvent<int> changed;
  return changed;
}

int Coins::Earn(GameData& record, int amount) {
  if (amount < 0) {
    Log::Error("coins: refused to earn " + std::to_string(amount) + " coins");
    return 0;
  }
  const int32_t before = record.coinNum;
  record.coinNum = SaturatingAdd(before, amount);
  // What was really added: 2147483640 plus 10 stops at 2147483647 and returns 7.
  const int added = static_cast<int>(static_cast<int64_t>(record.coinNum) - before);
  if (added != amount)
    Log::Error("coins: " + std::to_string(before) + " + " + std::to_string(amount) +
               " is past the most a save holds; " + std::to_string(record.coinNum) + " kept");
  if (record.coinNum != before) Changed().Invoke(record.coinNum);
  return added;
}

bool Coins::Spend(GameData& record, int price) {
  // A negative price is refused because subtracting it would add coins.
  if (price < 0 || record.coinNum < price) {
    Log::Error("coins: cannot spend " + std::to_string(price) + " of " + std::to_string(record.coinNum) + " coins");
    return false;
  }
  record.coinNum -= price;
  // A price of zero succeeds without an announcement.
  if (price != 0) Changed().Invoke(record.coinNum);
  return true;
}

}  // namespace bistrova
