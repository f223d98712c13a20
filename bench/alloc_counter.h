#pragma once
// Counts the heap allocations made on the thread that asked, while it asks: include in one
// benchmark program only (it replaces the global operator new).
#include <cstddef>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free, which GCC cannot see through once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bistrova::bench {

struct AllocCounter {
  static inline thread_local bool counting = false;
  static inline thread_local long count = 0;

  // Counts the allocations of this thread until it goes.
  struct Scope {
    Scope() {
      count = 0;
      counting = true;
    }
    ~Scope() { counting = false; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

}  // namespace bistrova::bench

void* operator new(std::size_t size) {
  if (bistrova::bench::AllocCounter::counting) ++bistrova::bench::AllocCounter::count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (bistrova::bench::AllocCounter::counting) ++bistrova::bench::AllocCounter::count;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
