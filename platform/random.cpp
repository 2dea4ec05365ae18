#include "platform/random.h"

#include <atomic>

namespace plat {

namespace {

// Atomic so that a draw from another thread (the sound callback, a timer)
// can never tear the state; the sequence itself stays the documented one.
std::atomic<std::uint32_t> state{1};

std::uint32_t Step(std::uint32_t s) { return s * 214013u + 2531011u; }

}  // namespace

void SeedRandom(std::uint32_t seed) { state.store(seed, std::memory_order_relaxed); }

int NextRandom() {
  std::uint32_t old = state.load(std::memory_order_relaxed);
  std::uint32_t next = Step(old);
  while (!state.compare_exchange_weak(old, next, std::memory_order_relaxed)) next = Step(old);
  return static_cast<int>((next >> 16) & 0x7FFFu);
}

}  // namespace plat
