#pragma once
// A periodic timer that calls back on a thread of its own, as the sound
// streaming refill needs. Deleting the timer waits for a callback that is
// running, so once it is gone its callback touches nothing any more.
//
// For tests, timers can be made virtual: they then have no thread, and
// FireVirtualTimers runs each live timer's callback once on the caller's
// thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class PeriodicTimer {
 public:
  using Callback = std::function<void()>;

  // Calls back every periodMs milliseconds (at least 1), the first time one
  // period from now. A late callback is followed by the next one at once,
  // without calls being lost or piling up.
  PeriodicTimer(std::uint32_t periodMs, Callback callback);
  ~PeriodicTimer();

  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  std::uint32_t PeriodMs() const { return period; }

 private:
  void Run();

  const std::uint32_t period;
  const Callback callback;
  const bool isVirtual;
  std::mutex lock;
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;

  friend int FireVirtualTimers();
};

// Timers created from now on are virtual (true) or real (false).
void UseVirtualTimers(bool on);
// Runs the callback of every live virtual timer once, in creation order;
// gives how many ran. A callback must not create or delete timers.
int FireVirtualTimers();

}  // namespace plat
