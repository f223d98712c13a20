#pragma once
// The settled orders' lines ("order <n>: day ... coins ..."), read off the game-state
// record after each frame. A replay prints them as the autoplay bot did when it played.
#include <functional>
#include <string>

namespace bistrova::replay {

class OrderLines {
 public:
  // Where the lines go; empty: stdout, flushed.
  explicit OrderLines(std::function<void(const std::string&)> report = {}) : report_(std::move(report)) {}
  // After each frame.
  void AfterFrame();
  int orders() const { return orders_; }

 private:
  struct Seen {
    int coinNum = 0, orderCount = 0, levelNum = 0, grade = 0;
  };
  std::function<void(const std::string&)> report_;
  bool seen_ = false;
  Seen last_;
  int orders_ = 0;
};

}  // namespace bistrova::replay
