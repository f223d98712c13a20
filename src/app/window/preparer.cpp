#include "app/window/preparer.h"

namespace bistrova::window {

Preparer::Preparer(std::vector<std::function<void()>> jobs, std::function<void()> idle)
    : jobs_(std::move(jobs)), idle_(std::move(idle)) {
  thread_ = std::thread([this] { Run(); });
}

Preparer::~Preparer() {
  {
    std::lock_guard hold(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Preparer::Paint(const SpritePtr& sprite) {
  if (!sprite) return;
  {
    std::lock_guard hold(lock_);
    if (!asked_.insert(sprite->id).second) return;
    urgent_.push_back(sprite);
  }
  wake_.notify_all();
}

bool Preparer::Idle() const {
  std::lock_guard hold(lock_);
  return !busy_ && urgent_.empty() && next_ >= jobs_.size();
}

void Preparer::Run() {
  std::unique_lock hold(lock_);
  while (true) {
    wake_.wait(hold, [&] { return stop_ || !urgent_.empty() || next_ < jobs_.size(); });
    if (stop_) return;
    busy_ = true;
    if (!urgent_.empty()) {
      SpritePtr sprite = std::move(urgent_.front());
      urgent_.pop_front();
      hold.unlock();
      sprite->Pixels();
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
    busy_ = false;
  }
}

}  // namespace bistrova::window
