/*
 * Each timer either runs its own thread that waits on a condition variable for the next period or
 * a stop, or, if virtual when built, sits in a locked shared list that FireVirtualTimers walks.
 */
#include "platform/periodictimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace plat {

namespace {

std::atomic<bool> virtualTimers{false};

struct VirtualTimers {
  std::mutex lock;
  std::vector<PeriodicTimer*> live;
};

VirtualTimers& Virtuals() {
  static VirtualTimers timers;
  return timers;
}

}  // namespace

// A period of 0 becomes 1; isVirtual is fixed here, so later UseVirtualTimers calls leave this
// timer alone.
PeriodicTimer::PeriodicTimer(std::uint32_t periodMs, Callback cb)
    : period(std::max<std::uint32_t>(periodMs, 1)), callback(std::move(cb)), isVirtual(virtualTimers) {
  if (isVirtual) {
    std::lock_guard<std::mutex> guard(Virtuals().lock);
    Virtuals().live.push_back(this);
    return;
  }
  thread = std::thread([this] { Run(); });
}

PeriodicTimer::~PeriodicTimer() {
  if (isVirtual) {
    std::lock_guard<std::mutex> guard(Virtuals().lock);
    auto& live = Virtuals().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    return;
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

void PeriodicTimer::Run() {
  using Clock = std::chrono::steady_clock;
  const auto step = std::chrono::milliseconds(period);
  auto next = Clock::now() + step;
  std::unique_lock<std::mutex> guard(lock);
  // A timeout runs the callback with the lock released, so the destructor can set stopping
  // meanwhile.
  while (!wake.wait_until(guard, next, [this] { return stopping; })) {
    guard.unlock();
    callback();
    guard.lock();
    next += step;
    // Behind by more than a period: carry on from now rather than catch up.
    const auto now = Clock::now();
    // Period 10, next 100, callback ends at 125: next becomes 110, and 120 < 125 resets it to 125.
    if (next + step < now) next = now;
  }
}

void UseVirtualTimers(bool on) { virtualTimers = on; }

int FireVirtualTimers() {
  std::lock_guard<std::mutex> guard(Virtuals().lock);
  for (PeriodicTimer* timer : Virtuals().live) timer->callback();
  return int(Virtuals().live.size());
}

}  // namespace plat
