/*
 * Runs a call with the error output pointed at an anonymous memory file, then puts back the saved
 * descriptor and reads the file from the start. If any step of the redirection fails, the call
 * still runs, uncaptured, and the result is empty.
 */
#include "platform/errorcapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace plat {

std::string CaptureErrorOutput(void (*call)(void* context), void* context) {
  // Flushes first, so text buffered before the call is not captured.
  std::fflush(stderr);
  const int memory = memfd_create("captured-errors", MFD_CLOEXEC);
  const int saved = memory < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved < 0 || dup2(memory, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    if (memory >= 0) close(memory);
    call(context);
    return {};
  }
  call(context);
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  char buffer[1024];
  lseek(memory, 0, SEEK_SET);
  for (;;) {
    const ssize_t got = read(memory, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(memory);
  return text;
}

}  // namespace plat
