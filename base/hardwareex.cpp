/*
 * Turns a fault's structured-exception code into a fixed description and throws it as THardwareEx
 * with the faulting address. RunTranslated calls TranslateHardwareException once the guard has
 * returned the fault, and installing the handlers is left to the platform layer.
 */
#include "base/hardwareex.h"

namespace {

struct TExceptionName {
  uint32_t code;
  const char* text;
};

// Searched in this order; the last row catches every code the others lack.
constexpr TExceptionName ExceptionNames[] = {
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
    {0xFFFFFFFF, "unknown exception"},
};

}  // namespace

const char* HardwareExceptionText(uint32_t code) {
  const TExceptionName* row = ExceptionNames;
  while (row->code != code && row->code != 0xFFFFFFFF) ++row;
  return row->text;
}

void TranslateHardwareException(unsigned /*code*/, const THardwareFault* record) {
  // The text points into the static table, so the exception can carry it without owning or freeing
  // it.
  throw THardwareEx{HardwareExceptionText(record->code), record->address};
}

void InstallHardwareExceptionTranslator() { plat::InstallFaultHandlers(); }
