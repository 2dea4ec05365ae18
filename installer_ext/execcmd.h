#pragma once
// The one export of the installer extension: the installer calls it to open
// a file with the desktop's program for its kind.

#include <cstdint>

#define KELVANE_EXPORT __attribute__((visibility("default")))

extern "C" {

// `window` is the installer's window and `value` a 32-bit value of the
// installer's calling convention; neither is used (`value` may be null).
// Returns 0 when the desktop opened the file, 1 otherwise.
KELVANE_EXPORT std::int32_t ExecCmd(std::uint64_t window, std::int32_t* value, const char* path);
}
