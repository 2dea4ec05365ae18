#pragma once
// The fatal line of a processor fault:
//   FATAL ERROR: Exception ["<text>" Address: <address in lower-case hex>]
// Formatted without allocating or locking, so that the fault's own signal
// handler can write it before anything else happens (platform/faults.h).

#include <cstddef>

#include "platform/faults.h"

// Fills the buffer with the line (no newline), NUL-terminated and cut to fit;
// returns its length.
std::size_t FormatFaultLine(const char* text, const void* address, char* buffer, std::size_t size);

// The line for a fault as the platform reports it, with the text of its code.
std::size_t FormatFaultReport(const plat::FaultReport& report, char* buffer, std::size_t size);
