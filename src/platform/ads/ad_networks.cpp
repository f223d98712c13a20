/*
 * Plays the part of an ad SDK by passing work between two threads. Timed jobs wait in a list owned
 * by the main thread; PreUpdate takes out those that are due, computes their answers and gives the
 * resulting callbacks to the worker, blocking until they have run. Whatever they posted for the
 * game is then drained on the main thread. Each queue has its own mutex, and neither is held while
 * a callback runs, so callbacks may post or schedule more work.
 */
#include "platform/ads/ad_networks.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace bistrova {

namespace {
// The worker thread knows its module without asking the engine, which is not thread-safe.
thread_local AdNetworks* t_workerOwner = nullptr;
}  // namespace

AdNetworkConfig AdNetworkConfig::FromEnvironment() {
  AdNetworkConfig config;
  if (const char* value = std::getenv("BISTROVA_AD_NETWORK")) {
    std::string v(value);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (v == "pangle") config.network = AdNetworkChoice::Pangle;
  }
  return config;
}

// The constructing thread is recorded as the main one, so the module must be built on the thread
// that runs the loop. The worker starts in the body, when all members it uses exist.
AdNetworks::AdNetworks(AdNetworkConfig config)
    : config_(std::move(config)), random_(config_.seed), mainThread_(std::this_thread::get_id()) {
  worker_ = std::thread([this] { WorkerLoop(); });
  workerThread_ = worker_.get_id();
}

AdNetworks::~AdNetworks() {
  {
    std::lock_guard lock(workerMutex_);
    // Changed under the lock so that the worker cannot miss it between testing its condition and
    // going to sleep.
    stopping_ = true;
  }
  workerWake_.notify_all();
  if (worker_.joinable()) worker_.join();
  // Answers still due and posted work die here, on the main thread.
  jobs_.clear();
  std::lock_guard lock(mainMutex_);
  mainQueue_.clear();
}

AdNetworks* AdNetworks::Get() {
  if (t_workerOwner) return t_workerOwner;
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetModule<AdNetworks>() : nullptr;
}

AdNetworks& AdNetworks::Install(Engine& engine, AdNetworkConfig config) {
  if (AdNetworks* existing = engine.GetModule<AdNetworks>()) {
    existing->config_ = std::move(config);
    // Reseeding restarts the flaky draws from the beginning. Jobs already scheduled keep the due
    // times they were given under the old latency.
    existing->random_.seed(existing->config_.seed);
    return *existing;
  }
  auto module = std::make_unique<AdNetworks>(std::move(config));
  // Taken before the move; handing over the unique_ptr does not change the object's address.
  AdNetworks& ref = *module;
  engine.AddModule(std::move(module));
  return ref;
}

void AdNetworks::PostToMainLoop(Callback fn) {
  if (!fn) return;
  std::lock_guard lock(mainMutex_);
  mainQueue_.push_back(std::move(fn));
}

double AdNetworks::now() const {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->time() : 0.0;
}

void AdNetworks::Schedule(float delay, std::function<Callback()> answer) {
  if (!answer) return;
  if (!OnMainThread()) {
    // The clock and the job list belong to the main loop.
    PostToMainLoop([this, delay, answer = std::move(answer)]() mutable { Schedule(delay, std::move(answer)); });
    return;
  }
  // A negative delay counts as zero. The sequence number keeps jobs with equal due times in the
  // order they were scheduled.
  jobs_.push_back({now() + std::max(0.0f, delay), nextSeq_++, std::move(answer)});
}

void AdNetworks::Raise(Callback callback) {
  if (!callback) return;
  // The callback is moved out, so this answer can serve only one call, which is all a job gets.
  Schedule(0, [callback = std::move(callback)]() mutable { return std::move(callback); });
}

bool AdNetworks::DrawFill() {
  switch (config_.fill) {
    case AdFill::Fill:
      return true;
    case AdFill::NoFill:
      return false;
    case AdFill::Flaky:
      // Only this case consumes a random number. The draw lies in [0, 1), so a rate of 0 never
      // fills and 1 always does; at 0.5 a draw of 0.3 fills and 0.7 does not.
      return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < config_.flakySuccessRate;
  }
  return false;
}

void AdNetworks::PreUpdate() {
  // The margin absorbs rounding in the clock: a job due at 1.5 still runs in a frame whose time
  // came out as 1.4999999999.
  double t = now() + 1e-9;
  std::vector<Job> due;
  // Due jobs leave the list before any answer runs, because an answer may call Schedule and grow
  // jobs_. What it adds waits for the next frame, even with no delay.
  auto split = std::stable_partition(jobs_.begin(), jobs_.end(), [t](const Job& j) { return j.due > t; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(jobs_.end()));
  jobs_.erase(split, jobs_.end());
  std::sort(due.begin(), due.end(),
            [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });

  std::vector<Callback> calls;
  Engine* engine = Engine::CurrentOrNull();
  for (Job& job : due) {
    Callback call;
    auto answer = [&] { call = job.answer(); };
    if (engine)
      engine->SafeCall(nullptr, "ad network answer", answer);
    else
      answer();
    if (call) calls.push_back(std::move(call));
  }
  if (!calls.empty()) RunOnWorker(std::move(calls));
  DrainMainLoop();
}

void AdNetworks::DrainMainLoop() {
  {
    // Most frames have nothing to run; an empty deque still allocates, so none is made.
    std::lock_guard lock(mainMutex_);
    if (mainQueue_.empty()) return;
  }
  std::deque<Callback> batch;
  {
    std::lock_guard lock(mainMutex_);
    // Swapping empties the queue under a short lock. The mutex is not recursive, so a callback
    // that posts again would deadlock if it were still held; such a post runs in the next drain.
    batch.swap(mainQueue_);
  }
  Engine* engine = Engine::CurrentOrNull();
  for (Callback& fn : batch) {
    if (engine)
      engine->SafeCall(nullptr, "ad callback", fn);
    else
      fn();
  }
}

void AdNetworks::RunOnWorker(std::vector<Callback> batch) {
  std::unique_lock lock(workerMutex_);
  workerCalls_ += batch.size();
  for (Callback& c : batch) workerQueue_.push_back(std::move(c));
  workerBusy_ += batch.size();
  workerWake_.notify_one();
  // The main thread sleeps here until the whole batch is done, so a callback must not wait for the
  // main loop itself.
  workerIdle_.wait(lock, [this] { return workerBusy_ == 0 || stopping_; });
}

void AdNetworks::WorkerLoop() {
  t_workerOwner = this;
  std::unique_lock lock(workerMutex_);
  for (;;) {
    workerWake_.wait(lock, [this] { return stopping_ || !workerQueue_.empty(); });
    if (stopping_) break;
    Callback call = std::move(workerQueue_.front());
    workerQueue_.pop_front();
    lock.unlock();
    // An exception leaving a thread's function would end the program, so it is caught here and its
    // message posted for the main loop to log.
    try {
      call();
    } catch (const std::exception& ex) {
      PostToMainLoop([what = std::string(ex.what())] { Log::Error("ad network callback: " + what); });
    } catch (...) {
      PostToMainLoop([] { Log::Error("ad network callback: unknown error"); });
    }
    call = nullptr;  // its captures go while the main loop still waits
    lock.lock();
    // Counted down only after the call has run and been released, so the waiting main loop resumes
    // with no callback of the batch still alive on the worker.
    if (--workerBusy_ == 0) workerIdle_.notify_all();
  }
  // Anything left never runs; free it here while no one else touches the queue.
  workerQueue_.clear();
  workerBusy_ = 0;
  workerIdle_.notify_all();
}

void RunOnAdMainLoop(AdNetworks::Callback fn) {
  AdNetworks* networks = AdNetworks::Get();
  if (networks && !networks->OnMainThread()) {
    networks->PostToMainLoop(std::move(fn));
    return;
  }
  // Reached on the main thread and also when there is no module; in the latter case fn runs on
  // whichever thread called.
  if (fn) fn();
}

}  // namespace bistrova
