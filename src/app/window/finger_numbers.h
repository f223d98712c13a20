#pragma once
// A front end's touch points into the engine's fingers: each device touch id gets the lowest
// free small number while it is down, and every phase goes to Input under that number.
// Shared by the window's SDL feed and the browser's; no SDL here.
#include <cstdint>
#include <map>

#include "platform/input.h"

namespace bistrova::window {

class FingerNumbers {
 public:
  // A begin for a touch still down ends that one first (its end got lost); a move or end of
  // a touch that began before we listened is dropped.
  void Touch(int64_t deviceId, TouchPhase phase, Vec2 p, Input& input);
  // Ends every finger still down (focus lost, page hidden).
  void CancelAll(Input& input);
  int down() const { return static_cast<int>(fingers_.size()); }

 private:
  struct Finger {
    int id;
    Vec2 position;
  };
  std::map<int64_t, Finger> fingers_;
};

}  // namespace bistrova::window
