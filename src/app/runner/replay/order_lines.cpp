/*
 * Reports settled orders by comparing the game's record after a frame with the one kept from the
 * frame before.
 */
#include "app/runner/replay/order_lines.h"

#include <cstdio>

#include "order/game_manager.h"

namespace bistrova::replay {

void OrderLines::AfterFrame() {
  GameManager* gm = GameManager::gmInstence.get();
  const GameData* data = gm ? gm->gameData : nullptr;
  if (!data) return;
  const Seen now{data->coinNum, data->orderCount, data->levelNum, data->count};
  // A settlement moves the order slot (and at a cycle's end the day) and pays at once.
  if (seen_ && (now.orderCount != last_.orderCount || now.levelNum != last_.levelNum)) {
    ++orders_;
    // Day, slot and coins are the new ones, but the grade is from the frame before. Coins going
    // from 120 to 150 read "paid 30 coins 150".
    const std::string line = "order " + std::to_string(orders_) + ": day " + std::to_string(now.levelNum) + " slot " +
                             std::to_string(now.orderCount) + " grade " + std::to_string(last_.grade) + " paid " +
                             std::to_string(now.coinNum - last_.coinNum) + " coins " + std::to_string(now.coinNum);
    if (report_) {
      report_(line);
    } else {
      std::fputs((line + "\n").c_str(), stdout);
      std::fflush(stdout);
    }
  }
  last_ = now;
  // The first reading only sets the baseline, so the slot a game starts at is not taken for a
  // settlement.
  seen_ = true;
}

}  // namespace bistrova::replay
