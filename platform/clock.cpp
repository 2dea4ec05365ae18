/*
 * Serves milliseconds from the steady clock, or, while virtual, from a counter that only reads,
 * sleeps and advances move.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {

bool virtualClock = false;
std::uint32_t virtualNow = 0;
std::uint32_t virtualStep = 0;

}  // namespace

std::uint32_t NowMs() {
  if (virtualClock) {
    // The read returns the time before the step: stepping 5 from 100, reads give 100, 105, 110.
    const std::uint32_t now = virtualNow;
    virtualNow += virtualStep;
    return now;
  }
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  // Cutting the count to 32 bits is what makes the value wrap.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SleepMs(std::uint32_t ms) {
  if (virtualClock) {
    virtualNow += ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock(std::uint32_t startMs) {
  virtualClock = true;
  virtualNow = startMs;
}

void SetVirtualClockStep(std::uint32_t stepMs) { virtualStep = stepMs; }

void UseRealClock() {
  virtualClock = false;
  virtualStep = 0;
}

bool IsClockVirtual() { return virtualClock; }

void AdvanceClock(std::uint32_t ms) {
  if (virtualClock) virtualNow += ms;
}

}  // namespace plat
