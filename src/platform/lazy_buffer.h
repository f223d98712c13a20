#pragma once
// A buffer made by a function on first use instead of up front: pictures and sounds drawn in
// code cost nothing until something shows or plays them (a headless run never does). Copies
// share one buffer. Get() may run on any thread; it makes the buffer once while others wait.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace bistrova {

template <typename T>
class LazyBuffer {
 public:
  using Maker = std::function<std::vector<T>()>;
  LazyBuffer() = default;
  explicit LazyBuffer(Maker make) : state_(std::make_shared<State>(std::move(make))) {}

  explicit operator bool() const { return state_ != nullptr; }
  // The buffer, made now if it is not there yet.
  const std::vector<T>& Get() const {
    if (!state_->ready.load(std::memory_order_acquire)) {
      std::lock_guard hold(state_->lock);
      if (!state_->ready.load(std::memory_order_relaxed)) {
        state_->data = state_->make();
        state_->made.store(true, std::memory_order_relaxed);
        state_->ready.store(true, std::memory_order_release);
      }
    }
    return state_->data;
  }
  bool Ready() const { return state_ && state_->ready.load(std::memory_order_acquire); }
  // Made at least once (and perhaps dropped since).
  bool EverMade() const { return state_ && state_->made.load(std::memory_order_relaxed); }
  // Frees the buffer (its copy on the GPU is enough); the next Get() makes it again. Only for
  // buffers nobody else is reading.
  void Drop() const {
    std::lock_guard hold(state_->lock);
    state_->ready.store(false, std::memory_order_release);
    std::vector<T>().swap(state_->data);
  }

 private:
  struct State {
    explicit State(Maker m) : make(std::move(m)) {}
    Maker make;
    std::mutex lock;
    std::atomic<bool> ready{false}, made{false};
    std::vector<T> data;
  };
  std::shared_ptr<State> state_;
};

}  // namespace bistrova
