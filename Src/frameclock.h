#pragma once
// The frame clock, ticked at the start of every frame: game time, a smoothed
// frame time and a frame rate. In the software mode it switches the device's
// low-quality rendering on when the game runs slowly.

#include <cstdint>

struct TFrameClock {
  std::uint32_t startTime = 0;  // ms of the platform clock
  std::int32_t elapsed = 1;     // ms since the start
  std::int32_t previousElapsed = 0;
  std::int32_t sampleClock = 0;   // GameClock of the last frame-rate sample
  std::int32_t sampleFrames = 0;  // FrameCount of the last sample
};
extern TFrameClock FrameClock;

// Smoothed frame time in seconds.
extern float FrameTime;
extern std::int32_t FrameCount;
// Game time in ms, and its value before the current frame's advance.
extern std::int32_t GameClock;
extern std::int32_t GameClockBefore;
extern std::int32_t FrameRate;

// The low-quality switch turns on below the first rate and off again at the
// second or more.
inline constexpr int kLowQualityOnBelow = 7;
inline constexpr int kLowQualityOffAt = 12;

// The most one frame's sample adds to the smoothed frame time, in seconds:
// a frame after a stall (a load, a wait) moves what one slow frame moves
// instead of carrying the whole stall into the frames that follow.
inline constexpr float kMaxFrameSample = 0.1f;

void StartFrameClock();
void TickFrameClock();
