#include "platform/terminaterequests.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/handlerlines.h"

namespace plat {

namespace {

constexpr int TerminateSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr const char* SignalNames[] = {"SIGTERM", "SIGINT", "SIGHUP"};
constexpr int SignalCount = sizeof TerminateSignals / sizeof TerminateSignals[0];

// Set from the handlers, on whatever thread a signal is delivered to.
std::atomic<bool> pending{false};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Made before any request, so that the handlers only write them out.
struct Ending {
  bool set = false;
  int log = -1;
  timer_t grace{};
  std::string secondLine[SignalCount];
  std::string graceLine[SignalCount];
};
Ending ending;

int IndexOf(int signal) {
  for (int i = 0; i < SignalCount; ++i)
    if (TerminateSignals[i] == signal) return i;
  return 0;
}

// Ends the process by the signal, with its default action: whoever started
// the program (a shell running a script, say) sees it ended by the request.
void EndBy(int signal, const std::string& line) {
  WriteHandlerLine(ending.log, line.data(), line.size());
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  kill(getpid(), signal);
}

void SetGrace(unsigned seconds) {
  itimerspec when{};
  when.it_value.tv_sec = seconds;
  timer_settime(ending.grace, 0, &when, nullptr);
}

void OnTerminate(int signal) {
  if (pending.exchange(true)) {
    if (ending.set) EndBy(signal, ending.secondLine[IndexOf(signal)]);
    return;
  }
  firstSignal.store(signal);
  if (ending.set) SetGrace(TerminateGraceSeconds);
}

// The grace ran out: unless a pump took the request meanwhile, it ends the
// program.
void OnGraceOver(int) {
  if (!pending.load()) return;
  const int signal = firstSignal.load();
  EndBy(signal, ending.graceLine[IndexOf(signal)]);
}

}  // namespace

void WatchTerminateRequests() {
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  // Calls the signal lands in go on as if nothing came.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : TerminateSignals) {
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

void SetTerminateEnding(const char* logPath) {
  if (!ending.set) {
    struct sigaction onGrace {};
    onGrace.sa_handler = OnGraceOver;
    onGrace.sa_flags = SA_RESTART;
    sigemptyset(&onGrace.sa_mask);
    sigaction(SIGRTMIN, &onGrace, nullptr);
    sigevent notice{};
    notice.sigev_notify = SIGEV_SIGNAL;
    notice.sigev_signo = SIGRTMIN;
    if (timer_create(CLOCK_MONOTONIC, &notice, &ending.grace) != 0) return;
    for (int i = 0; i < SignalCount; ++i) {
      const std::string name = SignalNames[i];
      ending.secondLine[i] =
          "A second request to end (" + name + ") came before the first was taken: ended at once.";
      ending.graceLine[i] = "The request to end (" + name + ") was not taken within " +
                            std::to_string(TerminateGraceSeconds) + " seconds: ended.";
    }
  }
  if (ending.log >= 0) close(ending.log);
  ending.log = OpenForHandlerLines(logPath);
  ending.set = true;
}

bool TakeTerminateRequest() {
  if (!pending.exchange(false)) return false;
  if (ending.set) {
    SetGrace(0);
    // A request that came meanwhile keeps its grace.
    if (pending.load()) SetGrace(TerminateGraceSeconds);
  }
  return true;
}

}  // namespace plat
