#pragma once
// The frame clock started anew on the virtual clock and ticked by frames of
// one length, as a game running steadily at that rate ticks it.

#include <cstdint>

#include "Src/frameclock.h"
#include "platform/clock.h"

inline void TickSteadyFrames(std::uint32_t frameMs, int frames) {
  plat::UseVirtualClock(5000);
  StartFrameClock();
  FrameClock.elapsed = 0;
  for (int frame = 0; frame < frames; ++frame) {
    plat::AdvanceClock(frameMs);
    TickFrameClock();
  }
}
