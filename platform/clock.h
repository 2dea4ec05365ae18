#pragma once
// The program's clock: milliseconds on a monotonic counter, as the game reads
// them for its frame clock, its timed waits and the pointer's update rate.
//
// For tests the clock can be made virtual: it then stands still until the
// test advances it, and a sleep advances it by the time slept instead of
// waiting, so that timed waits run deterministically and at once.

#include <cstdint>

namespace plat {

// Milliseconds of the monotonic clock. The value wraps around after 2^32 ms
// like the original's tick count, so compare times by their difference.
std::uint32_t NowMs();

// Waits for the given number of milliseconds (advances the virtual clock).
void SleepMs(std::uint32_t ms);

// Switches to the virtual clock, which starts at the given time.
void UseVirtualClock(std::uint32_t startMs);
// Makes every later read of the virtual clock move it on by stepMs after the
// read (0, the default, keeps it still), so that a program that polls the
// clock sees time pass: a whole run played through the program's entry.
void SetVirtualClockStep(std::uint32_t stepMs);
// Switches back to the system's monotonic clock.
void UseRealClock();
bool IsClockVirtual();
// Moves the virtual clock forward; nothing happens on the real clock.
void AdvanceClock(std::uint32_t ms);

}  // namespace plat
