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
  // The smoothed frame time with no sample bounded, in seconds: the rate the
  // frame-rate overlay shows, however slow.
  float realFrameTime = 0.1f;
};
extern TFrameClock FrameClock;

// Smoothed frame time in seconds, what motion is scaled by; a stall counts
// as kStallSample.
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

// A frame longer than this, in seconds, is a stall (a load, a wait) rather
// than the rate the game runs at: it adds only this much to FrameTime, so the
// frames after it move no more than frames at 4 a second do, instead of
// carrying the whole stall. Down to 4 frames a second motion keeps its true
// speed.
inline constexpr float kStallSample = 0.25f;

void StartFrameClock();
void TickFrameClock();
