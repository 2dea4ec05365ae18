#pragma once
// Processor faults inside the game become an ordinary exception, THardwareEx,
// caught in one place by the program entry:
//
//   InstallHardwareExceptionTranslator();
//   try {
//       return RunTranslated([&] { return RunGame(); });
//   } catch (const THardwareEx& ex) {
//       ... ex.text, ex.address ...
//   }
//
// How a fault gets here: the platform's signal handler records the fault and
// jumps back (siglongjmp) to the guard that RunTranslated set up; the guard
// returns the fault, and THardwareEx is thrown from there, in normal context.
// Throwing straight out of a signal handler would need every library built
// with -fnon-call-exceptions and would run the unwinder and allocator inside
// the handler. The price of the jump is that the frames between the guard and
// the fault are abandoned without their destructors; after a fault the entry
// only closes the display, writes the fatal line and returns, so nothing
// relies on them. The throw allocates: after a fault inside the allocator,
// whose lock the fault left held, it can wait for ever, which is why the program
// has its line written from the handler and an alarm set to end it
// (plat::SetFaultEnding).

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/faults.h"

struct THardwareEx {
  const char* text;  // fixed text for the fault kind; never freed
  void* address;     // the faulting instruction
};

// What the platform reports of one fault.
struct THardwareFault {
  uint32_t code;  // Windows structured-exception code
  void* address;
};

// The text of the table row for the code; "unknown exception" for a code the
// table lacks.
const char* HardwareExceptionText(uint32_t code);

// Throws the THardwareEx for the fault. The code argument is not used: the
// code comes from the record.
[[noreturn]] void TranslateHardwareException(unsigned code, const THardwareFault* record);

// Installs the platform's fault handlers for the calling thread.
void InstallHardwareExceptionTranslator();

// Runs body() and returns its result; a fault inside it is thrown as
// THardwareEx from here.
template <class F>
std::invoke_result_t<F&> RunTranslated(F&& body) {
  using Result = std::invoke_result_t<F&>;
  plat::FaultReport report{};
  if constexpr (std::is_void_v<Result>) {
    if (!plat::RunGuarded([&] { body(); }, &report)) {
      const THardwareFault record{report.code, report.address};
      TranslateHardwareException(report.code, &record);
    }
  } else {
    std::optional<Result> result;
    if (!plat::RunGuarded([&] { result.emplace(body()); }, &report)) {
      const THardwareFault record{report.code, report.address};
      TranslateHardwareException(report.code, &record);
    }
    return std::move(*result);
  }
}
