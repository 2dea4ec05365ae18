/*
 * Uses only system calls and stack data, so both functions work where allocating or locking is not
 * allowed.
 */
#include "platform/handlerlines.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

int OpenForHandlerLines(const char* path) {
  return open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

void WriteHandlerLine(int file, const char* text, std::size_t length) {
  const int target = file >= 0 ? file : STDERR_FILENO;
  char newline = '\n';
  iovec parts[2] = {{const_cast<char*>(text), length}, {&newline, 1}};
  iovec* next = parts;
  int count = 2;
  // One writev, so that the line lands whole where the file is appended to
  // by others too.
  while (count > 0) {
    const ssize_t written = writev(target, next, count);
    if (written < 0 && errno == EINTR) continue;
    // Zero bytes or an error other than EINTR ends the attempt, and the rest of the line is
    // dropped.
    if (written <= 0) return;
    std::size_t left = static_cast<std::size_t>(written);
    // Drops the parts written in full: with a 5-byte text and 3 bytes written, the text part
    // stays, moved on to its last 2 bytes, with the newline still pending.
    while (count > 0 && left >= next->iov_len) {
      left -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + left;
      next->iov_len -= left;
    }
  }
}

}  // namespace plat
