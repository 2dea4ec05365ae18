#pragma once
// The log objects. A line is built piece by piece into the object's buffer:
//   InfoLog->Begin("Src\\cmdline", 86).Append("Loading ").Append(name).End();
// Begin names the source as the game does ("Src\\cmdline", "initter"), with
// the game's line number where it has one, else __LINE__; never __FILE__,
// which would put the build machine's path into "Output.log".
// End hands the line to DebugOutputCallback, which decides where it goes.
// A FatalLog line ends the process inside the callback.

#include <concepts>

#include "base/initter.h"
#include "base/tstring.h"

class TDebugger;

using TDebugOutput = void (*)(int level, TDebugger* log);

class TDebugger {
 public:
  static constexpr int MaxLineLength = 511;

  TDebugger(int level, bool withLocation);

  TDebugger& Begin(const char* file, int lineNumber);
  TDebugger& Append(const char* text);
  TDebugger& Append(const TString& text);
  // Text holders of the libraries above this one (the engine's string) that
  // give their text through GetText().
  template <class T>
    requires requires(const T& holder) {
      { holder.GetText() } -> std::convertible_to<const char*>;
    }
  TDebugger& Append(const T& text) {
    return Append(static_cast<const char*>(text.GetText()));
  }
  TDebugger& Append(char c);
  TDebugger& Append(int value);
  TDebugger& Append(unsigned int value);
  TDebugger& Append(long value);
  TDebugger& Append(unsigned long value);
  TDebugger& Append(float value);
  TDebugger& End();

  char line[MaxLineLength + 1];  // always terminated
  bool pending;                  // a line was begun and not yet ended
  bool withLocation;             // Begin puts "(file:line) " in front
  int level;                     // 0 info, 1 fatal
};

// Ordinary lines and lines after which the program cannot go on. Null until
// CreateDebugger.
extern TDebugger* InfoLog;
extern TDebugger* FatalLog;

// Where ended lines go; DefaultDebugOutput until CreateDebugger installs
// the program's own.
extern TDebugOutput DebugOutputCallback;

// The "Debugger" guard, set while the log objects exist.
extern TInitter DebuggerInitter;

void CreateDebugger(TDebugOutput callback);

// Begins a line of InfoLog or FatalLog at the given source and line. Before
// the program's log objects exist (tools, tests of single units) a stand-in
// of the same kind carries the line to the default output instead.
TDebugger& BeginInfoLine(const char* source, int lineNumber);
TDebugger& BeginFatalLine(const char* source, int lineNumber);
void DestroyDebugger();

// Level 0: the line to stdout. Level 1: "FATAL ERROR: " and the line to
// stderr, then exit(1). Other levels: only flush stdout.
void DefaultDebugOutput(int level, TDebugger* log);

// The value in "%x" form, in one static buffer that each call overwrites.
const char* FormatHex(int value);
