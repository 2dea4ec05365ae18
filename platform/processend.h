#pragma once
// Ending the process at once, on the paths where it cannot go on (a fatal
// error, a processor fault, the display gone).

namespace plat {

// Flushes the C streams and ends the process with the exit code. Nothing else
// runs: no exit handlers and no static destructors, which could reach into a
// display or sound server that is gone, or into state a fault left
// half-changed, and hang there.
[[noreturn]] void EndProcessNow(int exitCode);

}  // namespace plat
