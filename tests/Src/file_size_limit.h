#pragma once
// A disk that takes no more: while it lives, no file of this process may grow
// beyond the limit, so a write past it fails with the system's "File too
// large", as a full disk fails with "No space left on device". Root is bound
// too. Only the soft limit is lowered, so it can be raised back.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit before{};
  void (*oldHandler)(int) = SIG_DFL;
};
