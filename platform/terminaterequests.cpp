#include "platform/terminaterequests.h"

#include <signal.h>

#include <atomic>

namespace plat {

namespace {

constexpr int TerminateSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Set from the handler, on whatever thread the signal is delivered to.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnTerminate(int) { requested.store(true); }

}  // namespace

void WatchTerminateRequests() {
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  // Calls the signal lands in go on as if nothing came.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : TerminateSignals) sigaction(signal, &action, nullptr);
}

bool TakeTerminateRequest() { return requested.exchange(false); }

}  // namespace plat
