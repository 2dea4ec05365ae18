/*
 * Spawns the program in its own process group with its output on a pipe, reads until end of file,
 * a 64 KB cap or a deadline, then waits for its exit code; any shortfall kills the group and gives
 * nothing.
 */
#include "platform/programoutput.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/spawn.h"
#include "platform/spawnsetup.h"

namespace plat {

namespace {

constexpr size_t kMaxOutput = 64 * 1024;

using Clock = std::chrono::steady_clock;

// Clamped at 0, since a negative timeout would make poll wait forever.
int MillisecondsLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::optional<std::string> ProgramOutput(const std::vector<std::string>& args,
                                         std::chrono::milliseconds limit) {
  if (args.empty() || args[0].empty() || args[0][0] != '/') return std::nullopt;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // Input and error output go to /dev/null, output to the pipe's write end, and descriptors from 3
  // up are closed in the child.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // Its own process group, so that a program that overstays is stopped with
  // everything it started.
  posix_spawnattr_setpgroup(&attr, 0);
  SetPlainSignals(attr, POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv = ArgvOf(args);
  const std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp = ArgvOf(environment);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, args[0].c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close, or the read would never see end of file.
  close(out[1]);
  if (err != 0) {
    close(out[0]);
    return std::nullopt;
  }

  const Clock::time_point end = Clock::now() + limit;
  std::string text;
  bool whole = false;
  char buffer[4096];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    const int ready = poll(&p, 1, MillisecondsLeft(end));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = n == 0;
      break;
    }
    // Output is cut at the cap: with 63 KB held and 4096 bytes read, only 1024 are kept, and whole
    // stays false, so the program is killed.
    text.append(buffer, std::min(static_cast<size_t>(n), kMaxOutput - text.size()));
    if (text.size() >= kMaxOutput) break;
  }
  close(out[0]);

  std::optional<int> code;
  while (whole) {
    code = PollExitCode(pid);
    if (code || MillisecondsLeft(end) == 0) break;
    timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  if (!code) {
    // The child leads its own group, so -pid reaches it and everything it started; waitpid then
    // reaps it.
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
  }
  if (*code != 0) return std::nullopt;
  return text;
}

}  // namespace plat
