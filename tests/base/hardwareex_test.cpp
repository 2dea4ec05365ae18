/*
 * Checks the translation of processor faults into C++ exceptions. HardwareExceptionText maps a
 * fault code to its text. TranslateHardwareException throws a THardwareEx carrying the text and
 * address from a fault record. After InstallHardwareExceptionTranslator, RunTranslated runs a
 * callable so that a real fault inside it arrives as a THardwareEx. Real faults are caused through
 * noinline helpers with volatile operands, and the death tests run each one in a child process
 * that reports what it caught on stderr.
 */
#include "base/hardwareex.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/tstring.h"

namespace {

using testing::ExitedWithCode;

TEST(HardwareExTest, EveryTableCodeHasItsText) {
  struct Row {
    uint32_t code;
    const char* text;
  };
  // Codes outside the table, all-ones and zero included, fall back to "unknown exception".
  const Row rows[] = {
      {0xC0000005, "access violation"},
      {0xC000008C, "array bounds exceeded"},
      {0x80000003, "hardware breakpoint encountered"},
      {0x80000002, "misaligned memory address"},
      {0xC000008D, "denormal floating-point operand"},
      {0xC000008E, "floating-point devide by zero"},
      {0xC000008F, "inexact floating-point result"},
      {0xC0000090, "invalid floating-point operation"},
      {0xC0000091, "floating-point overflow"},
      {0xC0000092, "floating-point stack over/underflow"},
      {0xC0000093, "floating-point underflow"},
      {0xC000001D, "illegal CPU instruction"},
      {0xC0000006, "missing memory page"},
      {0xC0000094, "integer divide by zero"},
      {0xC0000095, "integer overflow"},
      {0xC0000026, "handler returned invalid disposition"},
      {0xC0000025, "attempt to continue noncontinuable exception"},
      {0xC0000096, "privelaged CPU instruction"},
      {0x80000004, "debug single-step"},
      {0xC00000FD, "stack overflow"},
      {0xC0000017, "unknown exception"},
      {0xFFFFFFFF, "unknown exception"},
      {0, "unknown exception"},
  };
  for (const Row& row : rows) {
    EXPECT_STREQ(HardwareExceptionText(row.code), row.text) << std::hex << row.code;
  }
}

// The platform's fault constants land on the same table rows as the matching codes.
TEST(HardwareExTest, PlatformCodesNameTheirTableRows) {
  EXPECT_STREQ(HardwareExceptionText(plat::FaultAccessViolation), "access violation");
  EXPECT_STREQ(HardwareExceptionText(plat::FaultStackOverflow), "stack overflow");
  EXPECT_STREQ(HardwareExceptionText(plat::FaultMisaligned), "misaligned memory address");
  EXPECT_STREQ(HardwareExceptionText(plat::FaultInPageError), "missing memory page");
  EXPECT_STREQ(HardwareExceptionText(plat::FaultPrivilegedInstruction), "privelaged CPU instruction");
  EXPECT_STREQ(HardwareExceptionText(plat::FaultUnknown), "unknown exception");
}

TEST(HardwareExTest, TranslatorThrowsTheRecordsTextAndAddress) {
  int marker = 0;
  const THardwareFault record{0xC0000094, &marker};
  try {
    // The code argument is ignored; the record's code counts.
    TranslateHardwareException(0xC0000005, &record);
    ADD_FAILURE() << "the translator returned";
  } catch (const THardwareEx& ex) {
    // Text and address both come from the record: its code gives integer divide by zero.
    EXPECT_STREQ(ex.text, "integer divide by zero");
    EXPECT_EQ(ex.address, &marker);
  }

  // An unknown code with no address gives the fallback text and a null address.
  const THardwareFault unknown{0xC0000017, nullptr};
  try {
    TranslateHardwareException(0xC0000017, &unknown);
    ADD_FAILURE() << "the translator returned";
  } catch (const THardwareEx& ex) {
    EXPECT_STREQ(ex.text, "unknown exception");
    EXPECT_EQ(ex.address, nullptr);
  }
}

// Return values pass through unchanged, a class type and void included, and exceptions other than
// faults pass out as they are.
TEST(HardwareExTest, RunTranslatedPassesResultsAndExceptionsThrough) {
  InstallHardwareExceptionTranslator();
  EXPECT_EQ(RunTranslated([] { return 42; }), 42);
  int calls = 0;
  RunTranslated([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_STREQ(RunTranslated([] { return TString("kept"); }).GetText(), "kept");
  EXPECT_THROW(RunTranslated([]() -> int { throw std::runtime_error("own"); }), std::runtime_error);
}

// Volatile, so the compiler cannot see the null store or the zero divisor at build time and must
// emit the real instructions.
volatile int zero = 0;
volatile int* volatile nullTarget = nullptr;

// Out of the sanitizer's sight, so that the store reaches the processor.
__attribute__((noinline, no_sanitize("undefined"))) void StoreThrough(volatile int* target, int value) {
  *target = value;
}
volatile int sink = 0;

// Kept out of line so that its address marks where the dividing instruction lives.
__attribute__((noinline, no_sanitize("undefined"))) int Divide(int a, int b) { return a / b; }

TEST(HardwareExTest, NullWriteIsThrownAsAccessViolation) {
  InstallHardwareExceptionTranslator();
  try {
    RunTranslated([] { StoreThrough(nullTarget, 1); });
    ADD_FAILURE() << "no exception";
  } catch (const THardwareEx& ex) {
    EXPECT_STREQ(ex.text, "access violation");
    // The reported address is not null although the written one is, so it is not the data address.
    EXPECT_NE(ex.address, nullptr);
  }
}

// What the program entry does: install first, run the game body, catch the
// fault, write its line and return.
[[noreturn]] void EntryLike(void (*game)()) {
  InstallHardwareExceptionTranslator();
  try {
    RunTranslated(game);
  } catch (const THardwareEx& ex) {
    std::fprintf(stderr, "FATAL ERROR: Exception [\"%s\" Address: %lx]\n", ex.text,
                 reinterpret_cast<unsigned long>(ex.address));
    std::fflush(stderr);
    // _Exit skips stdio flushing and exit handlers, hence the fflush. Code 0 means a fault was
    // caught and 3 that the game body returned, while an uncaught fault ends on a signal.
    std::_Exit(0);
  }
  std::_Exit(3);
}

TEST(HardwareExDeathTest, EntryCatchesEachFaultWithItsText) {
  EXPECT_EXIT(EntryLike([] { StoreThrough(nullTarget, 1); }), ExitedWithCode(0),
              "FATAL ERROR: Exception \\[\"access violation\" Address: [0-9a-f]+\\]");
#if defined(__x86_64__) || defined(__i386__)
  // Integer division by zero traps only on x86, so only there is it checked.
  EXPECT_EXIT(EntryLike([] { sink = Divide(5, zero); }), ExitedWithCode(0),
              "FATAL ERROR: Exception \\[\"integer divide by zero\" Address: [0-9a-f]+\\]");
#endif
  // A trap instruction reads as illegal CPU instruction. A SIGSEGV sent by raise, with no faulting
  // instruction behind it, comes out as unknown exception.
  EXPECT_EXIT(EntryLike([] { __builtin_trap(); }), ExitedWithCode(0), "\"illegal CPU instruction\"");
  EXPECT_EXIT(EntryLike([] { std::raise(SIGSEGV); }), ExitedWithCode(0), "\"unknown exception\"");
}

TEST(HardwareExDeathTest, DividingInstructionIsTheReportedAddress) {
  EXPECT_EXIT(
      {
        InstallHardwareExceptionTranslator();
        try {
          RunTranslated([] { sink = Divide(9, zero); });
        } catch (const THardwareEx& ex) {
          // The division sits inside Divide's own code.
          const auto at = reinterpret_cast<std::uintptr_t>(ex.address);
          const auto begin = reinterpret_cast<std::uintptr_t>(&Divide);
          // Divide's entry address and the next 64 bytes count as inside. The child prints its
          // verdict and exits 0 so the regex can check it.
          const bool inside = at >= begin && at < begin + 64;
          std::fprintf(stderr, "%s %s\n", ex.text, inside ? "inside" : "outside");
          std::_Exit(0);
        }
        std::_Exit(3);
      },
      ExitedWithCode(0), "integer divide by zero inside");
}

}  // namespace
