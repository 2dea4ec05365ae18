/*
 * Flushes the C streams, then _exit skips exit handlers and destructors.
 */
#include "platform/processend.h"

#include <unistd.h>

#include <cstdio>

namespace plat {

void EndProcessNow(int exitCode) {
  std::fflush(nullptr);
  _exit(exitCode);
}

}  // namespace plat
