#pragma once
// A worker thread that makes what the window will show and play before it is needed, so the
// main loop never waits for painting, mesh building or synthesis: what the renderer asks for
// first, then the jobs it was given (every picture and sound of the game), so the game scene
// finds them ready when the loading bar ends.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bistrova::window {

class Preparer {
 public:
  // idle runs on the worker each time it has done all it was asked (to let go of scratch).
  explicit Preparer(std::vector<std::function<void()>> jobs, std::function<void()> idle = {});
  ~Preparer();  // stops after the job in hand
  Preparer(const Preparer&) = delete;
  Preparer& operator=(const Preparer&) = delete;

  // Runs job ahead of the other jobs (after what was asked before it).
  void Run(std::function<void()> job);
  // The jobs are all done (tests and benchmarks wait for it).
  bool Idle() const;

 private:
  void Work();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> urgent_;
  std::vector<std::function<void()>> jobs_;
  std::function<void()> idle_;
  size_t next_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace bistrova::window
