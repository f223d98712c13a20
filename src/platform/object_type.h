#pragma once
// Finding components by type without a dynamic_cast per look: every concrete component
// class keeps a small table, per type it was asked about, of whether it is one and where
// that part of it lies. The table is filled on the first question (one dynamic_cast on the
// instance at hand); later questions are a load. A class's layout fixes where each of its
// bases lies, so the answer holds for every instance of the class.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace bistrova {

class Component;

namespace type_detail {
// Small ids for the types components are asked about, handed out on first use.
int NextQueryId();
template <class T>
int QueryId() {
  static const int id = NextQueryId();
  return id;
}
}  // namespace type_detail

class ComponentClass {
 public:
  // The record of the concrete class T.
  template <class T>
  static ComponentClass& Of() {
    static ComponentClass record;
    return record;
  }

  ComponentClass() = default;
  ~ComponentClass();
  ComponentClass(const ComponentClass&) = delete;
  ComponentClass& operator=(const ComponentClass&) = delete;

  // c (an instance of this class) as a U, or null; the same as dynamic_cast<U*>(c).
  template <class U>
  U* Cast(Component* c) const {
    const int id = type_detail::QueryId<U>();
    int64_t v = Load(id);
    if (v == kUnknown) v = Learn(id, c, dynamic_cast<U*>(c));
    if (v == kNot) return nullptr;
    return static_cast<U*>(static_cast<void*>(reinterpret_cast<char*>(c) + (v >> 2)));
  }

 private:
  static constexpr int64_t kUnknown = 0;
  static constexpr int64_t kNot = 2;
  static constexpr int kPageBits = 6;
  static constexpr int kPageSize = 1 << kPageBits;
  static constexpr int kPages = 64;

  int64_t Load(int id) const {
    if (id >= kPageSize * kPages) return kUnknown;
    const std::atomic<int64_t>* page = pages_[id >> kPageBits].load(std::memory_order_acquire);
    return page ? page[id & (kPageSize - 1)].load(std::memory_order_relaxed) : kUnknown;
  }
  // Stores and returns the answer for id, from the dynamic_cast of c (found: its address).
  int64_t Learn(int id, Component* c, const void* found) const;

  mutable std::atomic<std::atomic<int64_t>*> pages_[kPages] = {};
};

}  // namespace bistrova
