#pragma once
// The timers (one-shot and repeating delayed calls, cancelled by name) and the routines of
// behaviours, on the engine's game clock. The engine runs them at their places in the
// frame; a timer or routine ends with the behaviour that owns it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/routine.h"

namespace bistrova {

class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // interval <= 0: once.
  void AddTimer(Behaviour* owner, std::string name, std::function<void()> fn, float delay, float interval);
  // Every timer of owner, or only those of that name.
  void CancelTimers(const Behaviour* owner, const std::string* name);
  bool HasTimer(const Behaviour* owner, const std::string& name) const;

  // Runs the routine at once until its first wait.
  RoutineId AddRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Behaviour* owner);

  // --- the engine's frame
  // Ticks advance twice a frame (update pass, end-of-frame pass) so a routine never
  // resumes in the same pass in which it suspended.
  void SetTick(long tick) { tick_ = tick; }
  long tick() const { return tick_; }
  // Due timers in due order, then the routines of the update or the end-of-frame pass.
  void RunTimers();
  void RunRoutines(bool endOfFrame);
  // Drops every timer and routine (the engine is going away).
  void Clear();

 private:
  struct Timer;
  struct RoutineEntry;
  void Resume(RoutineEntry& entry);

  Engine& engine_;
  long tick_ = 0;
  uint64_t nextTimerSeq_ = 0;
  uint64_t nextRoutineId_ = 1;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
};

}  // namespace bistrova
