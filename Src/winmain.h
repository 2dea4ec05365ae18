#pragma once
// The game program's entry: opens "Output.log", reads the command line, runs
// the start-up sequence, the main loop and the shut-down sequence, and
// catches processor faults around all of it.
//
// Every end but the normal one (a fatal line, the engine's fatal error, a
// fault on any thread, the display lost) writes its line to "Output.log"
// (a fault's from its signal handler, before anything else) and ends the
// process at once with its exit code (plat::EndProcessNow), whatever state
// the display is in; a message box, where one is shown, comes from a fresh
// process (platform/fatalmessage.h). A request to end by a signal that the
// game cannot take where it stands ends it by that signal, after its line
// (platform/terminaterequests.h). A closed error output ends nothing.

#include <iosfwd>

class TDebugger;

// Exit codes of the game program.
enum : int {
  kExitNormal = 0,
  kExitEngineFatal = 1,    // the 3D engine's own fatal path
  kExitNoDirect3D = 2,     // the Direct3D mode was asked for and did not open
  kExitHardwareFault = 3,  // a processor fault reached the entry
  kExitFatalLog = 4,       // any fatal log line
};

// Both kinds of log line go to "Output.log", in the order written.
extern std::ostream InfoStream;
extern std::ostream FatalStream;

// The entry. Its arguments are not used: the command line comes from the
// platform (plat::GetCommandLine). It returns on the normal paths only.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showFlag);

// Messages and frames alternate until the player leaves by Alt+F4 or the
// game is ending (GameEnding: the sign-in screen's Exit, or the window's
// close, a terminate signal such as the SIGHUP of the terminal it was started
// from closing, or another quit request).
void RunMainLoop();

// The log objects' output: level 0 to InfoStream, level 1 with "FATAL ERROR: "
// to FatalStream, then in a message box to the player, and the process ends
// with exit code 4; every line flushed.
void GameLogOutput(int level, TDebugger* log);

// The frame rate in the bottom right corner, while it is 60 or less.
void DrawFrameRateOverlay();
