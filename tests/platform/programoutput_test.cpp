#include "platform/programoutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/temp_folder.h"

namespace {

using namespace std::chrono_literals;

class ProgramOutputTest : public ::testing::Test {
 protected:
  TempFolder dir;
};

TEST_F(ProgramOutputTest, GivesTheOutputOfAProgramThatSucceeds) {
  WriteScript(dir / "answers", "printf '%s|' \"$@\"\necho err >&2\n");
  WriteScript(dir / "reads", "cat\necho done\n");
  WriteScript(dir / "fails", "echo partial\nexit 3\n");
  WriteScript(dir / "floods", "head -c 70000 /dev/zero\n");
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> output;
  } cases[] = {
      {{dir / "answers", "query", "a b", "-x"}, "query|a b|-x|"},  // error output is not kept
      {{dir / "reads"}, "done\n"},                                 // no input to wait for
      {{dir / "fails"}, std::nullopt},
      {{dir / "floods"}, std::nullopt},
      {{dir / "missing"}, std::nullopt},
      {{"answers"}, std::nullopt},  // not a full path
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(plat::ProgramOutput(c.args, 120s), c.output);
  }
}

// What the helpers of a program wrote into `fd`, the reading end of a pipe
// they hold open while they run, once they have all ended.
std::string HeardUntilTheEnd(int fd) {
  std::string heard;
  char buffer[64];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      heard.append(buffer, static_cast<size_t>(n));
      continue;
    }
    // Nothing yet from a helper that never got to speak: it never will.
    if (n == 0 || heard.empty()) return heard;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 120000) == 0) {
      ADD_FAILURE() << "a helper still runs";
      return heard;
    }
  }
}

TEST_F(ProgramOutputTest, AProgramThatOverstaysOrFloodsIsStoppedWithWhatItStarted) {
  // The program's helper holds a pipe open as long as it runs and says that
  // it started through it; then the program waits forever, or, once the
  // helper runs, writes too much.
  const std::string pipe = dir / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string helper =
      "(printf s; touch '" + dir / "started" + "'; exec sleep 1000) > '" + pipe + "' &\n";
  WriteScript(dir / "overstays", helper + "echo early\nexec sleep 1000\n");
  WriteScript(dir / "floods", helper + "while [ ! -e '" + dir / "started" +
                                  "' ]; do sleep 0.01; done\nhead -c 70000 /dev/zero\n");
  for (const std::string program : {"overstays", "floods"}) {
    SCOPED_TRACE(program);
    // A busy machine may stop the program before its helper starts: it is
    // given longer until the helper had its say.
    std::string heard;
    for (auto limit = 200ms; heard.empty() && limit < 300s; limit *= 2) {
      std::filesystem::remove(dir / "started");
      const int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(plat::ProgramOutput({dir / program}, program == "floods" ? 300s : limit), std::nullopt);
      heard = HeardUntilTheEnd(fd);
      close(fd);
    }
    EXPECT_EQ(heard, "s");
  }
}

}  // namespace
