/*
 * Replaces the global operator new and delete so that every allocation adds its usable size to a
 * shared running total, and the highest total reached is kept. Making a probe records the current
 * total and resets that highest mark to it. Peak then returns how far the mark has risen above the
 * recorded total.
 */
#include "kit/allocation_probe.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> most{0};

void* Take(std::size_t n) {
  // A zero-byte request asks malloc for one byte.
  void* p = std::malloc(n ? n : 1);
  if (p == nullptr) return nullptr;
  // fetch_add returns the total before this block, so adding the size again gives the total after
  // it.
  std::size_t now = held.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t top = most.load();
  // On failure, compare_exchange_weak reloads top, so the loop ends once the mark is at least now.
  while (now > top && !most.compare_exchange_weak(top, now)) {
  }
  return p;
}

void Give(void* p) {
  if (p == nullptr) return;
  held.fetch_sub(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = Take(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }

namespace kittest {

// The highest mark is shared, so making a probe also resets it for any probe made earlier.
AllocationProbe::AllocationProbe() : start(held.load()) { most.store(start); }

std::size_t AllocationProbe::Peak() const {
  std::size_t top = most.load();
  return top > start ? top - start : 0;
}

}  // namespace kittest
