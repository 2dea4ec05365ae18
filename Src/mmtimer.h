#pragma once
// The game's periodic timer: calls a function with a user object every
// `delay` milliseconds on the timer's own thread, until it is deleted.
// Deleting it waits for a call that is running.

#include <memory>

namespace plat {
class PeriodicTimer;
}

class TMMTimer {
 public:
  using TCallback = int (*)(void* user);

  TMMTimer();
  TMMTimer(const TMMTimer&) = delete;
  TMMTimer& operator=(const TMMTimer&) = delete;
  ~TMMTimer();

  // True when the timer runs.
  bool Start(int delayMs, int resolutionMs, void* userObject, TCallback function);

  TCallback callback = nullptr;
  void* user = nullptr;
  int delay = 0;
  int resolution = 0;
  // The running timer; null when none.
  std::unique_ptr<plat::PeriodicTimer> timerId;
};
