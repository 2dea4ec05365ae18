#pragma once
// The game ends on a fatal line; a fuzz target's output callback throws
// instead, so that an input the game refuses that way ends only its own run.
// Every other line is dropped.

#include "base/debugger.h"

struct TFatalLine {};

inline void ThrowOnFatal(int level, TDebugger*) {
  if (level == 1) throw TFatalLine{};
}
