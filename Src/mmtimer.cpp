/*
 * Start records its arguments, then replaces any running timer with one calling the callback with
 * the user object every delay milliseconds.
 */
#include "Src/mmtimer.h"

#include "platform/periodictimer.h"

TMMTimer::TMMTimer() = default;

TMMTimer::~TMMTimer() { timerId.reset(); }

bool TMMTimer::Start(int delayMs, int resolutionMs, void* userObject, TCallback function) {
  callback = function;
  user = userObject;
  delay = delayMs;
  resolution = resolutionMs;
  // A refused start still stops the previous timer.
  timerId.reset();
  if (!callback || delay <= 0) return false;
  timerId = std::make_unique<plat::PeriodicTimer>(std::uint32_t(delay), [this] { callback(user); });
  return true;
}
