#pragma once
// The session asking the program to end by a signal: SIGTERM (a shut-down
// of the system, kill), SIGINT (Ctrl+C in the terminal it was started from)
// and SIGHUP (that terminal closing). Each becomes RequestQuit(0) at the next
// pump of events (platform/events.h), as the window's close does, so that
// the program leaves as the player leaving does: from the start-up on, with
// or without a display.

namespace plat {

// Installs the handlers; they replace whatever handled these signals before.
void WatchTerminateRequests();

// True once for the requests that came since the last call.
bool TakeTerminateRequest();

}  // namespace plat
