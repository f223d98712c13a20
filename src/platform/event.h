#pragma once
// An event: a list of listeners, run in the order they were added. The widgets announce
// presses and value changes with it, and game state (the coins held) its changes.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace bistrova {

// Runs fn through the running engine's guard (or logs what it throws when none runs).
void InvokeGuarded(const char* what, const std::function<void()>& fn);

// A list of listeners. Each runs guarded: one that throws is logged and the rest still run.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = size_t;
  // The id is for RemoveListener, for a listener that goes before the event does.
  ListenerId AddListener(Listener fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const;

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId lastId_ = 0;
};

template <class... Args>
void UIEvent<Args...>::Invoke(Args... args) const {
  // A listener may add or clear listeners; run the ones present now.
  std::vector<std::pair<ListenerId, Listener>> copy = listeners_;
  for (const auto& entry : copy) {
    const Listener& fn = entry.second;
    if (fn) InvokeGuarded("listener", [&] { fn(args...); });
  }
}

}  // namespace bistrova
