/*
 * Runs queued jobs one at a time on a single worker thread. The lock guards the queues and flags
 * but is released around each job and the idle callback, so these may call Run themselves.
 */
#include "app/window/preparer.h"

namespace bistrova::window {

Preparer::Preparer(std::vector<std::function<void()>> jobs, std::function<void()> idle)
    : jobs_(std::move(jobs)), idle_(std::move(idle)) {
  thread_ = std::thread([this] { Work(); });
}

Preparer::~Preparer() {
  {
    std::lock_guard hold(lock_);
    // Set under the lock, so the worker cannot miss it between testing the condition and going to
    // sleep.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Preparer::Run(std::function<void()> job) {
  {
    std::lock_guard hold(lock_);
    urgent_.push_back(std::move(job));
  }
  wake_.notify_all();
}

bool Preparer::Idle() const {
  std::lock_guard hold(lock_);
  return !busy_ && urgent_.empty() && next_ >= jobs_.size();
}

void Preparer::Work() {
  std::unique_lock hold(lock_);
  while (true) {
    wake_.wait(hold, [&] { return stop_ || !urgent_.empty() || next_ < jobs_.size(); });
    if (stop_) return;
    busy_ = true;
    if (!urgent_.empty()) {
      std::function<void()> job = std::move(urgent_.front());
      urgent_.pop_front();
      hold.unlock();
      job();
    } else {
      std::function<void()> job = std::move(jobs_[next_++]);
      hold.unlock();
      job();
    }
    hold.lock();
    if (idle_ && urgent_.empty() && next_ >= jobs_.size()) {
      hold.unlock();
      idle_();
      hold.lock();
    }
    // Cleared only after idle_ returns, so Idle() stays false while the callback runs.
    busy_ = false;
  }
}

}  // namespace bistrova::window
