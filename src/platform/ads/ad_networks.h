#pragma once
// The runtime of the ad network stand-ins: one engine module per engine.
//
// Like a real ad SDK, the stand-ins answer on a thread of their own: every SDK callback
// (load answers, initialisation, reward, close, download progress) runs on the worker
// thread. Code that touches the game hands its work to the main loop with PostToMainLoop;
// the queue is drained in PreUpdate, after the interface has taken this frame's taps.
//
// The hand-over is deterministic: an answer due at game time t is computed on the main
// loop in the first frame whose time reaches t, its callback then runs on the worker while
// the main loop waits for it, and whatever the callback posted runs right after, in the
// same frame. Headless runs therefore replay exactly for a seed.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/ads/ad_config.h"
#include "platform/engine.h"

namespace bistrova {

class AdNetworks : public EngineModule {
 public:
  using Callback = std::function<void()>;

  explicit AdNetworks(AdNetworkConfig config = {});
  ~AdNetworks() override;
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;

  // The module of the current engine (on the worker thread: the worker's own), or null.
  static AdNetworks* Get();
  // Adds the module to the engine, or gives an existing one these settings.
  static AdNetworks& Install(Engine& engine, AdNetworkConfig config);

  const AdNetworkConfig& config() const { return config_; }
  // The network can change its mind during a run (a connection drops, comes back).
  void SetFill(AdFill fill) { config_.fill = fill; }
  void SetLatency(float seconds) { config_.latencySeconds = seconds; }

  // --- hand-over (any thread)
  void PostToMainLoop(Callback fn);
  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  std::thread::id mainThreadId() const { return mainThread_; }
  std::thread::id workerThreadId() const { return workerThread_; }

  // --- for the stand-ins (main thread)
  // In `delay` game seconds, runs `answer` on the main loop; the callback it returns (if
  // any) then runs on the worker thread.
  void Schedule(float delay, std::function<Callback()> answer);
  // Runs an SDK callback on the worker thread at the next hand-over.
  void Raise(Callback callback);
  // Whether a load fills under the current setting.
  bool DrawFill();
  double now() const;

  // Callbacks run on the worker so far (benchmarks, tests).
  uint64_t workerCalls() const { return workerCalls_; }

  void PreUpdate() override;

 private:
  struct Job {
    double due;
    uint64_t seq;
    std::function<Callback()> answer;
  };
  void WorkerLoop();
  // Runs the callbacks on the worker, in order, and waits until all have run.
  void RunOnWorker(std::vector<Callback> batch);
  void DrainMainLoop();

  AdNetworkConfig config_;
  std::mt19937_64 random_;
  std::vector<Job> jobs_;  // main thread only
  uint64_t nextSeq_ = 0;
  uint64_t workerCalls_ = 0;

  std::mutex mainMutex_;
  std::deque<Callback> mainQueue_;

  std::mutex workerMutex_;
  std::condition_variable workerWake_;
  std::condition_variable workerIdle_;
  std::deque<Callback> workerQueue_;
  size_t workerBusy_ = 0;  // queued or running
  bool stopping_ = false;

  std::thread::id mainThread_;
  std::thread::id workerThread_;
  std::thread worker_;
};

// Runs fn on the main loop: now when already there, else at the next hand-over.
void RunOnAdMainLoop(AdNetworks::Callback fn);

}  // namespace bistrova
