#include "platform/faults.h"

#include <fenv.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// Each fault is raised for real in a child process (a death test): the
// child installs the handlers, faults inside a guard, and exits with 0 when
// the report holds the expected code (and instruction, where it is known),
// printing what it got either way.

#if defined(__SANITIZE_ADDRESS__) || defined(PELLMOOR_SANITIZER_RUNTIME)
#define PM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PM_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using testing::ExitedWithCode;

volatile int zero = 0;
volatile int* volatile nullTarget = nullptr;

// Out of the sanitizer's sight, so that the store reaches the processor.
__attribute__((noinline, no_sanitize("undefined"))) void StoreThrough(volatile int* target, int value) {
  *target = value;
}

[[noreturn]] void ExitWithVerdict(bool completed, const plat::FaultReport& report, uint32_t expectedCode,
                                  const void* expectedAddress) {
  const bool codeOk = !completed && report.code == expectedCode;
  const bool addressOk = !expectedAddress || report.address == expectedAddress;
  std::fprintf(stderr, "completed=%d code=%08x address=%s\n", completed ? 1 : 0,
               static_cast<unsigned>(report.code), addressOk ? "as expected" : "elsewhere");
  std::fflush(stderr);
  std::_Exit(codeOk && addressOk ? 0 : 3);
}

// Runs body under a fresh guard in the calling (child) process.
template <class F>
[[noreturn]] void FaultAndExit(F body, uint32_t expectedCode, const void* const* expectedAddress) {
  if (!plat::InstallFaultHandlers()) {
    std::fputs("handlers not installed\n", stderr);
    std::_Exit(4);
  }
  plat::FaultReport report{};
  const bool completed = plat::RunGuarded(body, &report);
  ExitWithVerdict(completed, report, expectedCode, expectedAddress ? *expectedAddress : nullptr);
}

#if defined(__x86_64__)
// Address of the instruction about to fault, stored before it runs.
void* volatile faultingInstruction = nullptr;

void NullStoreAtKnownInstruction() {
  asm volatile(
      "leaq 1f(%%rip), %%rax\n\t"
      "movq %%rax, %0\n\t"
      "1: movl $1, (%1)"
      : "=m"(faultingInstruction)
      : "r"(static_cast<std::uintptr_t>(0))
      : "rax", "memory");
}

void DivideByZeroAtKnownInstruction() {
  asm volatile(
      "leaq 1f(%%rip), %%rax\n\t"
      "movq %%rax, %0\n\t"
      "movl $1, %%eax\n\t"
      "xorl %%edx, %%edx\n\t"
      "1: idivl %1"
      : "=m"(faultingInstruction)
      : "r"(zero)
      : "rax", "rdx", "cc", "memory");
}
#endif

__attribute__((noinline, no_sanitize("undefined"))) int Divide(int a, int b) { return a / b; }

__attribute__((noinline, no_sanitize("undefined"))) double DivideFloat(double a, double b) { return a / b; }

volatile int depth = 0;

__attribute__((noinline)) int Recurse(int n) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(n);
  depth = n;
  if (zero == 0) return Recurse(n + 1) + frame[0];
  return frame[0];
}

TEST(FaultsDeathTest, NullWriteIsAnAccessViolationAtTheStore) {
#if defined(__x86_64__)
  EXPECT_EXIT(FaultAndExit(NullStoreAtKnownInstruction, plat::FaultAccessViolation,
                           const_cast<void* const*>(&faultingInstruction)),
              ExitedWithCode(0), "code=c0000005 address=as expected");
#endif
  EXPECT_EXIT(FaultAndExit([] { StoreThrough(nullTarget, 1); }, plat::FaultAccessViolation, nullptr),
              ExitedWithCode(0), "code=c0000005");
}

TEST(FaultsDeathTest, IntegerDivisionByZeroIsReportedAtTheDividingInstruction) {
#if defined(__x86_64__)
  EXPECT_EXIT(FaultAndExit(DivideByZeroAtKnownInstruction, plat::FaultIntDivideByZero,
                           const_cast<void* const*>(&faultingInstruction)),
              ExitedWithCode(0), "code=c0000094 address=as expected");
  EXPECT_EXIT(FaultAndExit([] { depth = Divide(7, zero); }, plat::FaultIntDivideByZero, nullptr),
              ExitedWithCode(0), "code=c0000094");
#else
  GTEST_SKIP() << "integer division by zero does not trap on this processor";
#endif
}

TEST(FaultsDeathTest, FloatingPointDivisionTrapIsReported) {
  EXPECT_EXIT(FaultAndExit(
                  [] {
                    feenableexcept(FE_DIVBYZERO);
                    volatile double result = DivideFloat(1.0, zero);
                    (void)result;
                  },
                  plat::FaultFloatDivideByZero, nullptr),
              ExitedWithCode(0), "code=c000008e");
}

TEST(FaultsDeathTest, TrapInstructionIsAnIllegalInstruction) {
  EXPECT_EXIT(FaultAndExit([] { __builtin_trap(); }, plat::FaultIllegalInstruction, nullptr),
              ExitedWithCode(0), "code=c000001d");
}

TEST(FaultsDeathTest, ReadingPastTheEndOfAMappedFileIsAMissingPage) {
  EXPECT_EXIT(FaultAndExit(
                  [] {
                    std::FILE* file = std::tmpfile();
                    const long page = sysconf(_SC_PAGESIZE);
                    void* view =
                        mmap(nullptr, static_cast<std::size_t>(page), PROT_READ, MAP_SHARED, fileno(file), 0);
                    if (view == MAP_FAILED) std::_Exit(5);
                    depth = *static_cast<volatile const char*>(view);
                  },
                  plat::FaultInPageError, nullptr),
              ExitedWithCode(0), "code=c0000006");
}

TEST(FaultsDeathTest, RunningOutOfStackIsAStackOverflow) {
  EXPECT_EXIT(FaultAndExit([] { depth = Recurse(0); }, plat::FaultStackOverflow, nullptr), ExitedWithCode(0),
              "code=c00000fd");
}

TEST(FaultsDeathTest, SentSignalIsAnUnknownFault) {
  EXPECT_EXIT(FaultAndExit([] { std::raise(SIGFPE); }, plat::FaultUnknown, nullptr), ExitedWithCode(0),
              "code=00000000");
}

TEST(FaultsDeathTest, GuardsNestAndEachReturnsToItsOwnCaller) {
  EXPECT_EXIT(
      {
        plat::InstallFaultHandlers();
        plat::FaultReport outer{};
        plat::FaultReport inner{};
        bool innerCompleted = true;
        const bool outerCompleted = plat::RunGuarded(
            [&] {
              innerCompleted = plat::RunGuarded([] { StoreThrough(nullTarget, 2); }, &inner);
              depth = Divide(1, zero);
            },
            &outer);
        const bool ok = !innerCompleted && inner.code == plat::FaultAccessViolation && !outerCompleted &&
                        outer.code == plat::FaultIntDivideByZero;
        std::fprintf(stderr, ok ? "nested ok\n" : "nested wrong\n");
        std::_Exit(ok ? 0 : 3);
      },
      ExitedWithCode(0), "nested ok");
}

TEST(FaultsDeathTest, FaultOutsideAnyGuardIsLeftToThePreviousHandler) {
#if defined(PM_ADDRESS_SANITIZER)
  // The sanitizer had the signal before us: its report ends the process.
  EXPECT_EXIT(
      {
        plat::InstallFaultHandlers();
        plat::FaultReport report{};
        plat::RunGuarded([] {}, &report);
        StoreThrough(nullTarget, 3);
      },
      ExitedWithCode(1), "AddressSanitizer: SEGV");
#else
  EXPECT_EXIT(
      {
        plat::InstallFaultHandlers();
        plat::FaultReport report{};
        plat::RunGuarded([] {}, &report);
        StoreThrough(nullTarget, 3);
      },
      testing::KilledBySignal(SIGSEGV), "");
#endif
}

TEST(FaultsTest, BodyThatReturnsCompletesTheGuard) {
  ASSERT_TRUE(plat::InstallFaultHandlers());
  ASSERT_TRUE(plat::InstallFaultHandlers());
  int runs = 0;
  plat::FaultReport report{plat::FaultAccessViolation, &runs};
  EXPECT_TRUE(plat::RunGuarded([&] { ++runs; }, &report));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(report.code, plat::FaultAccessViolation);
  EXPECT_EQ(report.address, &runs);
}

TEST(FaultsTest, ExceptionLeavesTheGuardAndPassesThrough) {
  ASSERT_TRUE(plat::InstallFaultHandlers());
  plat::FaultReport report{};
  EXPECT_THROW(plat::RunGuarded([] { throw std::runtime_error("through"); }, &report), std::runtime_error);
  // The guard is gone: a later guard still catches its own fault.
  EXPECT_FALSE(plat::RunGuarded([] { StoreThrough(nullTarget, 4); }, &report));
  EXPECT_EQ(report.code, plat::FaultAccessViolation);
}

}  // namespace
