/*
 * Keeps the game's timing globals. StartFrameClock resets the base time, and TickFrameClock, run
 * once a frame, takes the milliseconds since the previous tick, blends them into both smoothed
 * frame times, advances GameClock and FrameCount, and samples the frame rate. It then lets
 * SwitchLowQuality set the device's low-quality state from that rate.
 */
#include "Src/frameclock.h"

#include <algorithm>

#include "Src/videosys.h"
#include "engine/renderdevice.h"
#include "platform/clock.h"

TFrameClock FrameClock;
float FrameTime = 0.1f;
std::int32_t FrameCount = 0;
std::int32_t GameClock = 1;
std::int32_t GameClockBefore = 1;
std::int32_t FrameRate = 30;

namespace {

// A frame-rate sample spans more than this much game time.
constexpr std::int32_t kSampleMs = 5;

void SwitchLowQuality() {
  if (!SoftwareMode || !VideoSystem || !VideoSystem->device) return;
  TRenderDevice* device = VideoSystem->device;
  // Two thresholds, so that a rate near one of them does not flip the mode
  // every sample.
  const bool on =
      device->IsStateOn(kStateLowQuality) ? FrameRate < kLowQualityOffAt : FrameRate < kLowQualityOnBelow;
  device->SetRenderState(kStateLowQuality, on ? 1 : 0);
}

}  // namespace

void StartFrameClock() {
  FrameClock.startTime = plat::NowMs();
  FrameClock.previousElapsed = 0;
  FrameTime = 0.1f;
  FrameClock.realFrameTime = 0.1f;
}

void TickFrameClock() {
  FrameClock.previousElapsed = FrameClock.elapsed;
  FrameClock.elapsed = static_cast<std::int32_t>(plat::NowMs() - FrameClock.startTime);
  const std::int32_t d = FrameClock.elapsed - FrameClock.previousElapsed;
  const float sample = static_cast<float>(d) / 1000.0f;
  // Starting from FrameTime 0.1, a 2 s stall is capped to a 0.25 sample, giving 0.1 × 0.85 + 0.25
  // × 0.15 = 0.1225.
  FrameTime = FrameTime * 0.85f + std::min(sample, kStallSample) * 0.15f;
  FrameClock.realFrameTime = FrameClock.realFrameTime * 0.85f + sample * 0.15f;
  ++FrameCount;
  GameClockBefore = GameClock;
  GameClock += d;
  const std::int32_t span = GameClock - FrameClock.sampleClock;
  if (span > kSampleMs) {
    // Integer arithmetic: 3 frames over 60 ms give 50. Because span need only exceed 5 ms, a
    // sample is taken on almost every frame.
    FrameRate = (FrameCount - FrameClock.sampleFrames) * 1000 / span;
    FrameClock.sampleClock = GameClock;
    FrameClock.sampleFrames = FrameCount;
  }
  SwitchLowQuality();
}
