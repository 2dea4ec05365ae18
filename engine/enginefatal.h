#pragma once
// Where the engine's own diagnostics go, and its one fatal error.
#include <ostream>

// The game's log file once the entry has opened it; standard error before.
extern std::ostream* EngineLogStream;

// Writes the formatted message (at most 255 characters) and a line end to the
// log stream, shows it to the player in a message box (platform/fatalmessage.h)
// and ends the process at once with exit code 1.
[[noreturn]] void EngineFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
