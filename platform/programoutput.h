#pragma once
// Asking another program a question: what it writes to its standard output.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// Runs `args[0]` (a full path) with that argument vector, never through a
// shell, with no input and its error output discarded. Its output when it
// ended with code 0 within `limit`; nothing when it could not start, failed,
// wrote more than 64 KB, or was still running then (it is stopped, with
// every program it started).
std::optional<std::string> ProgramOutput(const std::vector<std::string>& args,
                                         std::chrono::milliseconds limit);

}  // namespace plat
