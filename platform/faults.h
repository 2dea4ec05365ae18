#pragma once
// Processor faults (bad memory access, division by zero, illegal instruction,
// stack overflow) caught from the signals the kernel raises and reported as
// a 32-bit exception code and the address of the faulting instruction. An
// abort (the C library's on a damaged heap, or any other) is caught with
// them, as a fault of no known code.
//
// The codes are the Windows structured-exception codes, the vocabulary the
// rest of the program names faults by.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace plat {

inline constexpr uint32_t FaultAccessViolation = 0xC0000005;
inline constexpr uint32_t FaultArrayBoundsExceeded = 0xC000008C;
inline constexpr uint32_t FaultMisaligned = 0x80000002;
inline constexpr uint32_t FaultFloatDenormal = 0xC000008D;
inline constexpr uint32_t FaultFloatDivideByZero = 0xC000008E;
inline constexpr uint32_t FaultFloatInexact = 0xC000008F;
inline constexpr uint32_t FaultFloatInvalid = 0xC0000090;
inline constexpr uint32_t FaultFloatOverflow = 0xC0000091;
inline constexpr uint32_t FaultFloatUnderflow = 0xC0000093;
inline constexpr uint32_t FaultIllegalInstruction = 0xC000001D;
inline constexpr uint32_t FaultInPageError = 0xC0000006;
inline constexpr uint32_t FaultIntDivideByZero = 0xC0000094;
inline constexpr uint32_t FaultIntOverflow = 0xC0000095;
inline constexpr uint32_t FaultPrivilegedInstruction = 0xC0000096;
inline constexpr uint32_t FaultStackOverflow = 0xC00000FD;
// A fault signal that no processor fault raised (sent by kill or raise, or
// a kind the kernel does not say): no known code.
inline constexpr uint32_t FaultUnknown = 0;

struct FaultReport {
  uint32_t code;
  void* address;  // the faulting instruction
};

// Installs the fault handlers (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and an
// alternate signal stack for the calling thread, so that a stack overflow
// is caught as well. Call once, early, on the thread that runs the game.
// Returns false if the handlers could not be installed.
bool InstallFaultHandlers();

// Runs body(context). Returns true when it returns normally; when a fault
// is caught inside it, fills *report and returns false at once. Guards nest.
// A fault outside any guard (or before InstallFaultHandlers) ends the
// process with the signal, as it would without handlers, unless a fault
// ending is set (below).
bool RunGuarded(void (*body)(void* context), void* context, FaultReport* report);

template <class F>
bool RunGuarded(F&& body, FaultReport* report) {
  using Body = std::remove_reference_t<F>;
  return RunGuarded([](void* context) { (*static_cast<Body*>(context))(); },
                    const_cast<void*>(static_cast<const void*>(&body)), report);
}

// Fills the buffer with the program's line about a fault (no newline) and
// returns its length, at most size - 1. It runs inside the signal handler,
// so it must neither allocate nor take a lock.
using FaultLineFormat = std::size_t (*)(const FaultReport& report, char* buffer, std::size_t size);

// How long the program's own handling of a fault may take before the
// process is ended regardless.
inline constexpr unsigned FaultGraceSeconds = 2;

// Makes every fault the handlers catch from now on the end of the program,
// on whatever thread it strikes:
// 1. The first fault's line is appended to the log file at once, from the
//    handler, with nothing allocated: a fault inside the allocator or the
//    C library holds their locks, and the line must not wait on them. A
//    later fault writes none.
// 2. An alarm is set that ends the process with exitCode FaultGraceSeconds
//    later, in case the program's handling gets stuck on such a lock.
// 3. The box with the line is started (ShowFatalMessage), from the handler
//    too, so that no such lock can keep it from the player.
// 4. A fault inside a guard then returns to the guard, for the program's own
//    handling, which ends the process. A fault on a thread no guard covers
//    (a sound or driver thread) ends it there with exitCode, as the
//    program's handling would.
// The log file is opened here, for appending; where the program writes it
// too, it should append as well, so that no later write lands on the line.
// When it cannot be opened, the line goes to stderr.
void SetFaultEnding(const char* logPath, FaultLineFormat format, int exitCode);

}  // namespace plat
