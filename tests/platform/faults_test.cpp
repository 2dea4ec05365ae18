#include "platform/faults.h"

#include <fenv.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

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

// The C library's abort (on a damaged heap, say) is caught as a fault of no
// known code.
TEST(FaultsDeathTest, AnAbortIsAFaultOfNoKnownCode) {
  EXPECT_EXIT(FaultAndExit([] { std::abort(); }, plat::FaultUnknown, nullptr), ExitedWithCode(0),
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

// Once the program has set how a fault ends it, every fault writes its line
// to the log from the handler and ends the process with the program's code.
class FaultEndingDeathTest : public testing::Test {
 protected:
  static constexpr int EndCode = 3;

  void SetUp() override { std::remove(LogPath().c_str()); }
  void TearDown() override { std::remove(LogPath().c_str()); }

  static std::string LogPath() { return testing::TempDir() + "fault_ending.log"; }

  static std::string Log() {
    std::ifstream in(LogPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // "fault <code>", in hex, formatted as the handler requires: by hand.
  static std::size_t FormatLine(const plat::FaultReport& report, char* buffer, std::size_t size) {
    const char prefix[] = "fault ";
    std::size_t length = 0;
    for (const char* c = prefix; *c && length + 1 < size; ++c) buffer[length++] = *c;
    for (int shift = 28; shift >= 0 && length + 1 < size; shift -= 4)
      buffer[length++] = "0123456789abcdef"[(report.code >> shift) & 0xF];
    buffer[length] = '\0';
    return length;
  }

  static void SetUpChild() {
    if (!plat::InstallFaultHandlers()) std::_Exit(4);
    // The box on a fault outside a guard is not for a test run.
    setenv("PELLMOOR_UNATTENDED", "1", 1);
    // Another line before the fault's: the fault's is appended after it.
    std::ofstream(LogPath(), std::ios::binary) << "before\n";
    plat::SetFaultEnding(LogPath().c_str(), FormatLine, EndCode);
  }
};

// A sound or driver thread of the program faults while the thread with the
// guard waits for it: the line, and the program's code, not the signal.
TEST_F(FaultEndingDeathTest, AFaultOnAnotherThreadWritesItsLineAndEndsWithTheCode) {
  const struct {
    const char* what;
    void (*fault)();
    const char* line;
  } cases[] = {
      {"null write", [] { StoreThrough(nullTarget, 5); }, "fault c0000005"},
      {"integer division", [] { depth = Divide(3, zero); }, "fault c0000094"},
      {"trap", [] { __builtin_trap(); }, "fault c000001d"},
      {"abort", [] { std::abort(); }, "fault 00000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool guardedMain : {false, true}) {
      SCOPED_TRACE(guardedMain ? "the main thread in a guard" : "no guard anywhere");
      std::remove(LogPath().c_str());
      EXPECT_EXIT(
          {
            SetUpChild();
            std::thread other(c.fault);
            if (guardedMain) {
              plat::FaultReport report{};
              plat::RunGuarded([&] { other.join(); }, &report);
            } else {
              other.join();
            }
            std::_Exit(0);
          },
          ExitedWithCode(EndCode), "");
      EXPECT_EQ(Log(), std::string("before\n") + c.line + "\n");
    }
  }
}

// The line is in the log before the guard gets the fault back, so that it is
// written even when what the program does next gets stuck (on a lock the
// fault left held, say); and then the alarm ends the process with the code.
TEST_F(FaultEndingDeathTest, TheLineComesFirstAndAStuckEndingEndsWithTheCode) {
  EXPECT_EXIT(
      {
        SetUpChild();
        plat::FaultReport report{};
        const bool completed = plat::RunGuarded([] { StoreThrough(nullTarget, 6); }, &report);
        std::fprintf(stderr, "completed=%d log=[%s]\n", completed ? 1 : 0, Log().c_str());
        std::fflush(stderr);
        for (;;) pause();
      },
      ExitedWithCode(EndCode), "completed=0 log=\\[before\nfault c0000005\n\\]");
}

// Only the first fault has a line: a fault while the program handles the
// first one (closing a device the fault left broken) adds none.
TEST_F(FaultEndingDeathTest, OnlyTheFirstFaultWritesALine) {
  EXPECT_EXIT(
      {
        SetUpChild();
        plat::FaultReport first{};
        plat::FaultReport second{};
        plat::RunGuarded([] { depth = Divide(1, zero); }, &first);
        plat::RunGuarded([] { StoreThrough(nullTarget, 7); }, &second);
        std::fprintf(stderr, "second=%08x\n", static_cast<unsigned>(second.code));
        std::_Exit(0);
      },
      ExitedWithCode(0), "second=c0000005");
  EXPECT_EQ(Log(), "before\nfault c0000094\n");
}

}  // namespace
