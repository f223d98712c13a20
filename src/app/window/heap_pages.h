#pragma once
// Gives the C library's free heap pages back to the system. A scene that replaces another
// leaves the old one's objects and the new one's uploaded pictures freed but still resident,
// in the main heap and in the worker's; the new scene's first frames then grow the process
// on top of them.
#include <thread>

namespace bistrova::window {

class HeapPages {
 public:
  HeapPages() = default;
  ~HeapPages();  // waits for a hand-back under way
  HeapPages(const HeapPages&) = delete;
  HeapPages& operator=(const HeapPages&) = delete;

  // Starts giving the free pages back on a thread of its own (it takes a few milliseconds,
  // which no frame should wait for) and logs how long it took. Unless one is under way.
  void GiveBack();

 private:
  std::thread thread_;
};

}  // namespace bistrova::window
