/*
 * Ignores SIGPIPE, so a write to a closed pipe fails instead of ending the process.
 */
#include "platform/closedpipes.h"

#include <signal.h>

namespace plat {

void IgnoreClosedPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace plat
