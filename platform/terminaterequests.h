#pragma once
// The session asking the program to end by a signal: SIGTERM (a shut-down
// of the system, kill), SIGINT (Ctrl+C in the terminal it was started from)
// and SIGHUP (that terminal closing). Each becomes RequestQuit(0) at the next
// pump of events (platform/events.h), as the window's close does, so that
// the program leaves as the player leaving does: from the start-up on, with
// or without a display.
//
// A program that does not get to a pump (stuck, or waiting in a call that
// does not return, such as connecting to an X server that does not answer)
// still ends, once it has set a terminate ending (below).

namespace plat {

// Installs the handlers. A signal that was ignored when they are installed
// (the program started by nohup, or as a shell's background job) stays
// ignored.
void WatchTerminateRequests();

// How long a request may wait for a pump to take it.
inline constexpr unsigned TerminateGraceSeconds = 5;

// From now on a request that no pump can take ends the program: a second
// request that comes before a pump took the first ends it at once, and a
// first one that no pump took within TerminateGraceSeconds ends it then.
// Either way a line saying which is appended to the log file (opened here)
// and the program ends by the signal, as it would without handlers.
void SetTerminateEnding(const char* logPath);

// True once for the requests that came since the last call.
bool TakeTerminateRequest();

}  // namespace plat
