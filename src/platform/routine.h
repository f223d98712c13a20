#pragma once
// Routines: C++20 coroutines that a behaviour runs over several frames.
//
//   Routine Blink() {
//     co_await WaitForSeconds{1.0f};
//     co_await WaitForEndOfFrame{};
//     co_await NextFrame{};
//   }
//   StartCoroutine(Blink());
//
// A routine belongs to the behaviour that started it and ends with it: when the
// behaviour is destroyed or its object deactivated the coroutine frame is destroyed at
// its current suspension point.
#include <coroutine>
#include <exception>
#include <utility>

namespace bistrova {

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0;  // game time, for Seconds
    long suspendedFrame = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace routine_detail {
double Now();
long Frame();
}  // namespace routine_detail

// Resumes at the first frame whose game time has reached now + seconds.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait::Seconds;
    h.promise().resumeAt = routine_detail::Now() + seconds;
    h.promise().suspendedFrame = routine_detail::Frame();
  }
  void await_resume() const noexcept {}
};

// Resumes after this frame's late updates, before the frame ends.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait::EndOfFrame;
    h.promise().suspendedFrame = routine_detail::Frame();
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after its updates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait::NextFrame;
    h.promise().suspendedFrame = routine_detail::Frame();
  }
  void await_resume() const noexcept {}
};

}  // namespace bistrova
