/*
 * Runs delayed calls and coroutines for behaviours on the engine's game clock. Timers and routines
 * wait in two lists, and each entry holds its owner's LifeToken, whose target tells the passes
 * whether the owner is still there. The awaiters record in the promise what a routine waits for,
 * and RunRoutines compares that with the clock and the tick. Cancelling and stopping only set
 * flags; flagged entries are erased at the end of a pass, so callbacks may cancel, stop or add
 * during one.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova {

struct Scheduler::Timer {
  std::shared_ptr<LifeToken> owner;
  // Only compared, never dereferenced. An address can be reused after its owner is gone, so
  // matches also test the token's target.
  const Behaviour* ownerPtr;
  std::string name;
  std::function<void()> fn;
  double due;
  float interval;  // <= 0: once
  // Breaks ties: of timers due at the same time, the one added first runs first.
  uint64_t seq;
  bool cancelled = false;
};

struct Scheduler::RoutineEntry {
  uint64_t id;
  std::shared_ptr<LifeToken> owner;
  Behaviour* ownerPtr;
  Routine::Handle handle;
  bool dead = false;
  // Set while the coroutine is executing; its frame must not be resumed again or destroyed until
  // it suspends.
  bool running = false;
};

namespace routine_detail {
double Now() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->time() : 0.0;
}
long Frame() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->scheduler().tick() : 0;
}
}  // namespace routine_detail

Scheduler::Scheduler(Engine& engine) : engine_(engine) {}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  // The entries have owned the coroutine frames since AddRoutine released them, so dropping an
  // entry without destroy would leak its frame.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  timers_.clear();
}

// ---------------------------------------------------------------- timers

void Scheduler::AddTimer(Behaviour* owner, std::string name, std::function<void()> fn, float delay, float interval) {
  auto t = std::make_unique<Timer>();
  t->owner = owner->life();
  t->ownerPtr = owner;
  t->name = std::move(name);
  t->fn = std::move(fn);
  // A negative delay counts as 0.
  t->due = engine_.time() + std::max(0.0f, delay);
  t->interval = interval;
  t->seq = ++nextTimerSeq_;
  timers_.push_back(std::move(t));
}

void Scheduler::CancelTimers(const Behaviour* owner, const std::string* name) {
  if (!owner) return;
  for (auto& t : timers_)
    if (t->ownerPtr == owner && t->owner->target && (!name || t->name == *name)) t->cancelled = true;
}

bool Scheduler::HasTimer(const Behaviour* owner, const std::string& name) const {
  for (auto& t : timers_)
    if (!t->cancelled && t->ownerPtr == owner && t->owner->target && t->name == name) return true;
  return false;
}

void Scheduler::RunTimers() {
  const double now = engine_.time();
  // Each turn searches the whole list again, so a timer added by a callback can still run in this
  // pass if it is due. The limit ends the pass even if callbacks keep adding timers with no delay.
  for (int guard = 0; guard < 10000; ++guard) {
    Timer* next = nullptr;
    for (auto& t : timers_) {
      if (t->cancelled || !t->owner->target) continue;
      if (t->due > now + 1e-9) continue;
      if (!next || t->due < next->due || (t->due == next->due && t->seq < next->seq)) next = t.get();
    }
    if (!next) break;
    if (next->interval > 0) {
      // Counts from the due time, not from now, so late frames catch up: due at 1.0 with interval
      // 0.25, a pass at 1.6 calls it for 1.0, 1.25 and 1.5 and leaves it due at 1.75.
      next->due += next->interval;
    } else {
      // Marked before the call, so within its own callback a one-shot timer no longer counts as
      // pending.
      next->cancelled = true;
    }
    auto fn = next->fn;  // the callback may add timers (invalidating next)
    Object* owner = next->owner->target;
    engine_.SafeCall(owner, next->name.empty() ? "Invoke" : next->name.c_str(), fn);
  }
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return t->cancelled || !t->owner->target; }),
      timers_.end());
}

// ---------------------------------------------------------------- routines

RoutineId Scheduler::AddRoutine(Behaviour* owner, Routine routine) {
  // From here the frame is this method's to destroy or to hand to an entry.
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!owner->gameObject()->activeInHierarchy()) {
    Log::Error(owner->TypeName() + ": a routine cannot start on an inactive object");
    h.destroy();
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = owner->life();
  e->ownerPtr = owner;
  e->handle = h;
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  // The entry sits behind a unique_ptr, so raw stays valid if the routine starts others and
  // routines_ grows.
  Resume(*raw);
  return RoutineId{raw->id};
}

void Scheduler::Resume(RoutineEntry& entry) {
  entry.running = true;
  {
    // The waits read the clock and the tick of the current engine.
    Engine::CurrentScope current(engine_);
    entry.handle.resume();
  }
  entry.running = false;
  // An exception that escaped the body was stored in the promise; throwing it again inside
  // SafeCall reports it like one from any other callback. The final suspend keeps the finished
  // frame in place until the sweep destroys it.
  if (entry.handle.done()) {
    if (std::exception_ptr error = entry.handle.promise().error)
      engine_.SafeCall(entry.ownerPtr, "routine", [&] { std::rethrow_exception(error); });
    entry.dead = true;
  }
}

void Scheduler::StopRoutine(RoutineId id) {
  // Only flagged, since a routine may stop itself and its frame cannot be destroyed while it runs.
  for (auto& r : routines_)
    if (r->id == id.value) r->dead = true;
}

void Scheduler::StopRoutines(const Behaviour* owner) {
  for (auto& r : routines_)
    if (r->ownerPtr == owner) r->dead = true;
}

void Scheduler::RunRoutines(bool endOfFrame) {
  const double now = engine_.time();
  const long tick = tick_;
  // Routines started during the pass are appended past n; they have already run to their first
  // wait and are left for a later pass.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->dead || e->running) continue;
    // The target is tested first because ownerPtr may dangle once it is null. Deactivating the
    // object ends the routine for good rather than pausing it.
    if (!e->owner->target || !e->ownerPtr->gameObject()->activeInHierarchy()) {
      e->dead = true;
      continue;
    }
    auto& p = e->handle.promise();
    // A routine that suspended at tick 7 is skipped in the pass of tick 7 and can resume at tick 8
    // at the earliest.
    if (p.suspendedFrame >= tick) continue;
    bool resume = false;
    if (endOfFrame) {
      resume = p.wait == RoutineWait::EndOfFrame;
    } else if (p.wait == RoutineWait::NextFrame) {
      resume = true;
    } else if (p.wait == RoutineWait::Seconds) {
      // The small margin lets a wait end on the frame that reaches its time despite rounding.
      resume = now + 1e-9 >= p.resumeAt;
    }
    if (resume) Resume(*e);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](auto& r) {
                                   // A dead routine that is still running stays listed until a
                                   // later pass.
                                   if (r->dead && !r->running) {
                                     if (r->handle) r->handle.destroy();
                                     return true;
                                   }
                                   return false;
                                 }),
                  routines_.end());
}

// ---------------------------------------------------------------- the behaviour's face

void Behaviour::Invoke(std::function<void()> fn, float delay) {
  Engine::Current().scheduler().AddTimer(this, "", std::move(fn), delay, 0);
}
void Behaviour::Invoke(const std::string& name, std::function<void()> fn, float delay) {
  Engine::Current().scheduler().AddTimer(this, name, std::move(fn), delay, 0);
}
void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> fn, float firstDelay, float interval) {
  // AddTimer takes an interval of 0 or less as once, so such values become 1 ms to keep the timer
  // repeating.
  Engine::Current().scheduler().AddTimer(this, name, std::move(fn), firstDelay, interval > 0 ? interval : 1e-3f);
}
void Behaviour::CancelInvoke(const std::string& name) { Engine::Current().scheduler().CancelTimers(this, &name); }
void Behaviour::CancelInvoke() { Engine::Current().scheduler().CancelTimers(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return Engine::Current().scheduler().HasTimer(this, name); }
RoutineId Behaviour::StartCoroutine(Routine routine) {
  return Engine::Current().scheduler().AddRoutine(this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineId id) { Engine::Current().scheduler().StopRoutine(id); }
void Behaviour::StopAllCoroutines() { Engine::Current().scheduler().StopRoutines(this); }

}  // namespace bistrova
