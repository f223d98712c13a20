/*
 * Keeps a map from device touch ids to finger numbers and last positions, so a touch keeps its
 * number from begin to end and can be cancelled where it was last seen.
 */
#include "app/window/finger_numbers.h"

#include <algorithm>

namespace bistrova::window {

void FingerNumbers::Touch(int64_t deviceId, TouchPhase phase, Vec2 p, Input& input) {
  auto it = fingers_.find(deviceId);
  if (phase == TouchPhase::Began) {
    if (it != fingers_.end()) {
      input.QueueTouch(it->second.id, TouchPhase::Canceled, it->second.position);
      fingers_.erase(it);
    }
    // With 0 and 2 taken the count stops at 1; the number of a lifted finger is handed out again.
    int free = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.id == free; })) ++free;
    fingers_[deviceId] = {free, p};
    input.QueueTouch(free, TouchPhase::Began, p);
    return;
  }
  if (it == fingers_.end()) return;
  it->second.position = p;
  input.QueueTouch(it->second.id, phase, p);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) fingers_.erase(it);
}

void FingerNumbers::CancelAll(Input& input) {
  for (const auto& [deviceId, f] : fingers_) input.QueueTouch(f.id, TouchPhase::Canceled, f.position);
  fingers_.clear();
}

}  // namespace bistrova::window
