/*
 * Runs a callback through the current engine's guard, or under a local try block when no engine is
 * current.
 */
#include "platform/event.h"

#include <exception>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace bistrova {

void InvokeGuarded(const char* what, const std::function<void()>& fn) {
  if (Engine* e = Engine::CurrentOrNull()) {
    e->SafeCall(nullptr, what, fn);
    // Without this return, fn would run a second time below.
    return;
  }
  try {
    fn();
  } catch (const std::exception& ex) {
    Log::Error(std::string(what) + ": " + ex.what());
  }
}

}  // namespace bistrova
