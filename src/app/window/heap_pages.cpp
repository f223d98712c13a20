/*
 * Runs malloc_trim on a worker thread where glibc provides it and does nothing elsewhere; GiveBack
 * and the destructor both join first, since overwriting or destroying a std::thread that is still
 * joinable terminates the program.
 */
#include "app/window/heap_pages.h"

#include <chrono>
#include <string>

#include "platform/log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bistrova::window {

HeapPages::~HeapPages() {
  if (thread_.joinable()) thread_.join();
}

void HeapPages::GiveBack() {
#if defined(__GLIBC__)
  if (thread_.joinable()) thread_.join();  // long done by the next scene
  thread_ = std::thread([] {
    const auto start = std::chrono::steady_clock::now();
    malloc_trim(0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("window: free heap pages given back in " + std::to_string(ms) + " ms");
  });
#endif
}

}  // namespace bistrova::window
