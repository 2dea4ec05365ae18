#include "base/initter.h"

#include "base/debugger.h"

void TInitter::Check() const {
  if (initialised) return;
  // The "Debugger" guard is checked before the log objects exist.
  TDebugger standIn(1, true);
  TDebugger& fatal = FatalLog ? *FatalLog : standIn;
  fatal.Begin("initter", 11).Append(name).Append(" must be initialized").End();
}
