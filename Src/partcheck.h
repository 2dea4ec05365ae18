#pragma once
// The result of an attach or remove check: why it failed, and the part
// types that explain it.

#include "Src/partdata.h"

enum : int {
  kCheckNone = 0,
  kCheckAlreadyOn = 1,
  // Also the code of a check that succeeded.
  kCheckMissingAttachDeps = 2,
  kCheckHasDependants = 3,
  kCheckBroken = 4,
  kCheckConflict = 5,
};

struct TPartCheck {
  // Starts a check afresh; ids beyond the count are stale.
  void Begin(int aCode) {
    code = aCode;
    count = 0;
  }
  // Ids beyond the room are dropped and not counted.
  void List(int id) {
    if (count < kMaxPartDependencies) ids[count++] = id;
  }

  int code = kCheckNone;
  int ids[kMaxPartDependencies] = {};
  int reserved = 0;
  int count = 0;
};
