#include "base/debugger.h"

#include <cstdio>
#include <cstdlib>

TDebugger* InfoLog = nullptr;
TDebugger* FatalLog = nullptr;
TDebugOutput DebugOutputCallback = DefaultDebugOutput;
constinit TInitter DebuggerInitter("Debugger");

TDebugger::TDebugger(int level, bool withLocation)
    : line{}, pending(false), withLocation(withLocation), level(level) {}

TDebugger& TDebugger::Begin(const char* file, int lineNumber) {
  // Setting pending false first means the nested Begin below does not take this branch again, even
  // when this object is FatalLog itself.
  if (pending) {
    // The unended line is dropped: what it holds may be half a message.
    pending = false;
    TDebugger standIn(1, true);
    TDebugger& fatal = FatalLog ? *FatalLog : standIn;
    fatal.Begin("debugger", 44).Append("Last message had no terminator -- flushing residue").End();
  }
  line[0] = '\0';
  // For example, Begin("Src\\winmain", 42) starts the line with "(Src\\winmain:42) ".
  if (withLocation) Append("(").Append(file).Append(":").Append(lineNumber).Append(") ");
  pending = true;
  return *this;
}

TDebugger& TDebugger::Append(const char* text) {
  // A null text appends nothing, and AppendBounded is given the whole 512-byte buffer.
  if (text) AppendBounded(line, text, sizeof line);
  return *this;
}

TDebugger& TDebugger::Append(const TString& text) { return Append(text.GetText()); }

TDebugger& TDebugger::Append(char c) {
  const char text[2] = {c, '\0'};
  return Append(text);
}

TDebugger& TDebugger::Append(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%i", value);
  return Append(text);
}

TDebugger& TDebugger::Append(unsigned int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%u", value);
  return Append(text);
}

// long is 64 bits wide here; the text of a value in the 32-bit range is the
// same as with "%i" and "%u".
TDebugger& TDebugger::Append(long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%li", value);
  return Append(text);
}

TDebugger& TDebugger::Append(unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lu", value);
  return Append(text);
}

TDebugger& TDebugger::Append(float value) {
  char text[64];
  // "%f" gives six decimals, so 1.5f becomes "1.500000"; the largest float prints as 39 digits
  // plus ".000000", which fits in 64 bytes.
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return Append(text);
}

TDebugger& TDebugger::End() {
  pending = false;
  (DebugOutputCallback ? DebugOutputCallback : DefaultDebugOutput)(level, this);
  return *this;
}

void CreateDebugger(TDebugOutput callback) {
  DebuggerInitter.Set();
  DebugOutputCallback = callback;
  // Deleting first lets a second call replace the objects; on the first call both pointers are
  // null.
  delete InfoLog;
  delete FatalLog;
  InfoLog = new TDebugger(0, false);
  FatalLog = new TDebugger(1, true);
}

void DestroyDebugger() {
  DebuggerInitter.Clear();
  delete InfoLog;
  delete FatalLog;
  InfoLog = nullptr;
  FatalLog = nullptr;
}

void DefaultDebugOutput(int level, TDebugger* log) {
  // A null log prints as an empty line.
  const char* text = log ? log->line : "";
  if (level == 1) {
    std::fputs("FATAL ERROR: ", stderr);
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(1);
  }
  if (level == 0) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

TDebugger& BeginInfoLine(const char* source, int lineNumber) {
  static TDebugger standIn(0, false);
  return (InfoLog ? *InfoLog : standIn).Begin(source, lineNumber);
}

TDebugger& BeginFatalLine(const char* source, int lineNumber) {
  static TDebugger standIn(1, true);
  return (FatalLog ? *FatalLog : standIn).Begin(source, lineNumber);
}

const char* FormatHex(int value) {
  // The static buffer is why each call overwrites the last result: 255 gives "ff", and -1 prints
  // as the unsigned value ("ffffffff" with a 32-bit unsigned int).
  static char text[32];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned int>(value));
  return text;
}
