#include "platform/faults.h"

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

#include "platform/fatalmessage.h"
#include "platform/handlerlines.h"

namespace plat {
namespace {

// SIGABRT: abort(), which the C library calls itself when it finds its heap
// damaged, ends the program as a processor fault does.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int FaultSignalCount = sizeof FaultSignals / sizeof FaultSignals[0];

// Room for the handler itself and for a previous handler (a sanitizer's
// report) that runs on it when a fault is not ours to catch.
constexpr std::size_t AltStackSize = 256 * 1024;

// Below the lowest address a thread's stack may grow to, the kernel keeps a
// gap of this size (its default stack guard gap) free of mappings, so a
// fault there comes from running off the stack.
constexpr std::uintptr_t StackGuardGap = 1024 * 1024;

struct Guard {
  sigjmp_buf jump;
  FaultReport report;
  Guard* previous;
};

// Per thread: the guard a fault on this thread returns to, and the lowest
// address of this thread's stack. initial-exec TLS so that reading them in
// the handler never allocates.
__attribute__((tls_model("initial-exec"))) thread_local Guard* currentGuard = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local std::uintptr_t stackLow = 0;
__attribute__((tls_model("initial-exec"))) thread_local bool threadReady = false;

struct sigaction previousActions[FaultSignalCount];
bool handlersInstalled = false;

// What a fault leaves behind once the program has set it (SetFaultEnding).
// Everything the handler needs is here, made before any fault.
struct Ending {
  bool set = false;
  int log = -1;  // open for appending; -1: the line goes to stderr
  FaultLineFormat format = nullptr;
  int exitCode = 0;
  char line[1024] = {};  // the first fault's line, for the box
};
Ending ending;
std::atomic<bool> faultSeen{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void EndOnAlarm(int) { _exit(ending.exitCode); }

// The first fault: the alarm first, so that not even a write that blocks
// can keep the process alive, then the line, then the box, before anything
// that may allocate or wait on a lock the fault holds. Only calls that are
// safe in a signal handler.
void BeginEnding(const FaultReport& report) {
  struct sigaction onAlarm {};
  onAlarm.sa_handler = EndOnAlarm;
  sigemptyset(&onAlarm.sa_mask);
  sigaction(SIGALRM, &onAlarm, nullptr);
  alarm(FaultGraceSeconds);
  const std::size_t length = ending.format(report, ending.line, sizeof ending.line);
  WriteHandlerLine(ending.log, ending.line, length);
  ShowFatalMessage(ending.line);
}

void* ProgramCounter(const ucontext_t* context, [[maybe_unused]] const siginfo_t* info) {
#if defined(__x86_64__)
  return reinterpret_cast<void*>(context->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  return reinterpret_cast<void*>(context->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<void*>(context->uc_mcontext.pc);
#elif defined(__arm__)
  return reinterpret_cast<void*>(context->uc_mcontext.arm_pc);
#else
  // For SIGILL and SIGFPE this is the instruction; for memory faults it
  // is the data address, the nearest thing this CPU reports.
  (void)context;
  return info->si_addr;
#endif
}

std::uintptr_t StackPointer(const ucontext_t* context) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
  return static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_ESP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(context->uc_mcontext.sp);
#elif defined(__arm__)
  return static_cast<std::uintptr_t>(context->uc_mcontext.arm_sp);
#else
  (void)context;
  return 0;
#endif
}

bool IsStackOverflow(const siginfo_t* info, const ucontext_t* context) {
  if (stackLow == 0) return false;
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t limit = stackLow + page;
  const std::uintptr_t floor = stackLow > StackGuardGap ? stackLow - StackGuardGap : 0;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const std::uintptr_t sp = StackPointer(context);
  return (address >= floor && address < limit) || (sp != 0 && sp >= floor && sp < limit);
}

// The structured-exception code of the fault the signal stands for.
uint32_t Classify(int signal, const siginfo_t* info, const ucontext_t* context) {
  // A code of zero or below means the signal was sent (kill, raise,
  // sigqueue), not raised by the processor.
  if (info->si_code <= 0) return FaultUnknown;
  switch (signal) {
    case SIGSEGV:
      return IsStackOverflow(info, context) ? FaultStackOverflow : FaultAccessViolation;
    case SIGBUS:
      switch (info->si_code) {
        case BUS_ADRALN:
          return FaultMisaligned;
        case BUS_ADRERR:
        case BUS_OBJERR:
#ifdef BUS_MCEERR_AR
        case BUS_MCEERR_AR:
        case BUS_MCEERR_AO:
#endif
          return FaultInPageError;
        default:
          return FaultUnknown;
      }
    case SIGFPE:
      switch (info->si_code) {
        case FPE_INTDIV:
          return FaultIntDivideByZero;
        case FPE_INTOVF:
          return FaultIntOverflow;
        case FPE_FLTDIV:
          return FaultFloatDivideByZero;
        case FPE_FLTOVF:
          return FaultFloatOverflow;
        case FPE_FLTUND:
          return FaultFloatUnderflow;
        case FPE_FLTRES:
          return FaultFloatInexact;
        case FPE_FLTINV:
          return FaultFloatInvalid;
        case FPE_FLTSUB:
          return FaultArrayBoundsExceeded;
        default:
          return FaultUnknown;
      }
    case SIGILL:
      switch (info->si_code) {
        case ILL_PRVOPC:
        case ILL_PRVREG:
          return FaultPrivilegedInstruction;
        case ILL_ILLOPC:
        case ILL_ILLOPN:
        case ILL_ILLADR:
        case ILL_ILLTRP:
        case ILL_COPROC:
        case ILL_BADSTK:
          return FaultIllegalInstruction;
        default:
          return FaultUnknown;
      }
    default:
      return FaultUnknown;
  }
}

int SignalIndex(int signal) {
  for (int i = 0; i < FaultSignalCount; ++i) {
    if (FaultSignals[i] == signal) return i;
  }
  return -1;
}

void OnFault(int signal, siginfo_t* info, void* rawContext) {
  const auto* context = static_cast<const ucontext_t*>(rawContext);
  Guard* guard = currentGuard;
  if (ending.set) {
    const FaultReport report{Classify(signal, info, context), ProgramCounter(context, info)};
    const bool first = !faultSeen.exchange(true);
    if (first) BeginEnding(report);
    if (guard) {
      guard->report = report;
      siglongjmp(guard->jump, 1);
    }
    if (first) _exit(ending.exitCode);
    // The first fault is ending the process; its ending or its alarm ends
    // this thread too.
    for (;;) pause();
  }
  if (!guard) {
    // Not ours to catch: give the signal back to whoever had it before
    // (the default action, or a sanitizer's report). A processor fault
    // recurs when the instruction runs again; a sent signal is re-sent.
    const int index = SignalIndex(signal);
    if (index >= 0) sigaction(signal, &previousActions[index], nullptr);
    if (info->si_code <= 0) raise(signal);
    return;
  }
  guard->report.code = Classify(signal, info, context);
  guard->report.address = ProgramCounter(context, info);
  siglongjmp(guard->jump, 1);
}

bool PrepareThread() {
  if (threadReady) return true;
  // Handlers run on a stack of their own, so that a fault caused by
  // running out of stack can still be handled. Allocated once per thread
  // and kept for the thread's life.
  stack_t altStack{};
  altStack.ss_sp =
      mmap(nullptr, AltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (altStack.ss_sp == MAP_FAILED) return false;
  altStack.ss_size = AltStackSize;
  altStack.ss_flags = 0;
  if (sigaltstack(&altStack, nullptr) != 0) {
    munmap(altStack.ss_sp, AltStackSize);
    return false;
  }
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
      stackLow = reinterpret_cast<std::uintptr_t>(low);
    }
    pthread_attr_destroy(&attributes);
  }
  threadReady = true;
  return true;
}

}  // namespace

bool InstallFaultHandlers() {
  if (!PrepareThread()) return false;
  if (handlersInstalled) return true;
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : FaultSignals) sigaddset(&action.sa_mask, signal);
  for (int i = 0; i < FaultSignalCount; ++i) {
    if (sigaction(FaultSignals[i], &action, &previousActions[i]) != 0) return false;
  }
  handlersInstalled = true;
  return true;
}

void SetFaultEnding(const char* logPath, FaultLineFormat format, int exitCode) {
  if (ending.log >= 0) close(ending.log);
  ending.log = OpenForHandlerLines(logPath);
  ending.format = format;
  ending.exitCode = exitCode;
  ending.set = true;
}

bool RunGuarded(void (*body)(void* context), void* context, FaultReport* report) {
  // A fault jumps back here. The frames between here and the fault are
  // abandoned as they stand: their destructors do not run.
  Guard guard;
  guard.previous = currentGuard;
  guard.report = FaultReport{FaultUnknown, nullptr};
  if (sigsetjmp(guard.jump, 1) == 0) {
    currentGuard = &guard;
    try {
      body(context);
    } catch (...) {
      currentGuard = guard.previous;
      throw;
    }
    currentGuard = guard.previous;
    return true;
  }
  currentGuard = guard.previous;
  if (report) *report = guard.report;
  return false;
}

}  // namespace plat
