/*
 * Tests PeriodicTimer in both modes. With virtual timers, each live timer runs only when
 * FireVirtualTimers is called, once per call whatever its period. With real timers, the callback
 * runs on a thread of its own until the timer is destroyed, and the destructor waits for a call in
 * progress.
 */
#include "platform/periodictimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(PeriodicTimer, VirtualTimersRunOnlyWhenFired) {
  plat::UseVirtualTimers(true);
  int a = 0;
  int b = 0;
  {
    plat::PeriodicTimer first(250, [&] { ++a; });
    plat::PeriodicTimer second(10, [&] { b += 10; });
    EXPECT_EQ(a, 0);
    // Returns how many timers fired: both live ones, despite their different 250 and 10 periods.
    EXPECT_EQ(plat::FireVirtualTimers(), 2);
    EXPECT_EQ(plat::FireVirtualTimers(), 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 20);
  }
  EXPECT_EQ(plat::FireVirtualTimers(), 0) << "deleted timers are gone";
  plat::UseVirtualTimers(false);
}

TEST(PeriodicTimer, RunsOnAThreadOfItsOwnUntilDeleted) {
  std::mutex m;
  std::condition_variable cv;
  int calls = 0;
  std::thread::id caller;
  auto timer = std::make_unique<plat::PeriodicTimer>(1, [&] {
    std::lock_guard<std::mutex> guard(m);
    caller = std::this_thread::get_id();
    ++calls;
    cv.notify_all();
  });
  {
    std::unique_lock<std::mutex> guard(m);
    cv.wait(guard, [&] { return calls >= 3; });
    EXPECT_NE(caller, std::this_thread::get_id());
  }
  timer.reset();
}

TEST(PeriodicTimer, DeletingWaitsForARunningCallback) {
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
  auto timer = std::make_unique<plat::PeriodicTimer>(1, [&] {
    entered = true;
    // Long enough for the deletion below to start while this runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    finished = true;
  });
  while (!entered) std::this_thread::yield();
  timer.reset();
  // reset returned only after the sleeping callback completed.
  EXPECT_TRUE(finished);
}

}  // namespace
