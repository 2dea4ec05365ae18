#include "platform/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/spawnsetup.h"

extern char** environ;

namespace plat {

namespace {

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

long MillisecondsSince(const timespec& start) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
}

// Closes every descriptor from 3 up except `a` and `b` (either may be -1).
void CloseAllBut(int a, int b) {
  if (a > b) std::swap(a, b);
  unsigned from = 3;
  for (int keep : {a, b}) {
    if (keep < static_cast<int>(from)) continue;
    if (static_cast<unsigned>(keep) > from) close_range(from, static_cast<unsigned>(keep) - 1, 0);
    from = static_cast<unsigned>(keep) + 1;
  }
  close_range(from, ~0U, 0);
}

// Runs in the watcher, a grandchild left to init: only async-signal-safe
// calls from here on, since the parent may have other threads. Starts the
// program, tells the parent the verdict and the exit code through `report`,
// and, for a program still running then, waits for it to end and removes
// `remove` (null-ended) before letting go of `held`.
[[noreturn]] void RunWatcher(char* const* argv, long waitMs, int report, char* const* remove, int held) {
  // The watcher may outlive this program by far: it keeps none of its files
  // (a display connection held open would keep its windows on screen).
  CloseAllBut(report, held);
  char verdict = 'F';
  int exitCode = -1;
  pid_t pid = -1;
  int execPipe[2];
  if (pipe2(execPipe, O_CLOEXEC) == 0) {
    pid = fork();
    if (pid == 0) {
      close(execPipe[0]);
      close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
      // Plain signal handling for the program, as SpawnProcess gives it: an
      // ignored SIGPIPE or a blocked signal of this program's toolkit would
      // otherwise live on in the opener and the viewer it starts.
      struct sigaction dfl {};
      dfl.sa_handler = SIG_DFL;
      sigaction(SIGPIPE, &dfl, nullptr);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execve(argv[0], argv, environ);
      int err = errno;
      ssize_t ignored = write(execPipe[1], &err, sizeof err);
      (void)ignored;
      _exit(127);
    }
    close(execPipe[1]);
    if (pid > 0) {
      int err = 0;
      ssize_t n;
      do {
        n = read(execPipe[0], &err, sizeof err);
      } while (n < 0 && errno == EINTR);
      if (n == 0) {
        // Started: watch it for the time allowed.
        verdict = 'R';
        timespec start;
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
          int status = 0;
          pid_t done = waitpid(pid, &status, WNOHANG);
          if (done == pid) {
            verdict = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 'S' : 'F';
            exitCode = DecodeStatus(status);
            break;
          }
          if (done < 0 && errno != EINTR) break;
          if (MillisecondsSince(start) >= waitMs) break;
          timespec pause{0, 10 * 1000 * 1000};
          nanosleep(&pause, nullptr);
        }
      }
    }
    close(execPipe[0]);
  }
  const bool watchOn = verdict == 'R' && remove[0];
  // What is left is the caller's once the verdict is in, unless watched on.
  if (!watchOn && held >= 0) close(held);
  char message[1 + sizeof exitCode];
  message[0] = verdict;
  memcpy(message + 1, &exitCode, sizeof exitCode);
  ssize_t ignored = write(report, message, sizeof message);
  (void)ignored;
  close(report);
  if (watchOn) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    for (char* const* path = remove; *path; ++path)
      if (unlink(*path) != 0) rmdir(*path);
  }
  _exit(0);
}

// Runs in the forked middle process: starts the watcher and ends at once,
// so that the watcher belongs to init and is never this program's zombie.
[[noreturn]] void RunMiddle(char* const* argv, long waitMs, int report, char* const* remove, int held) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &dfl, nullptr);
  const pid_t watcher = fork();
  if (watcher == 0) RunWatcher(argv, waitMs, report, remove, held);
  if (watcher < 0) {
    char message[1 + sizeof(int)] = {'F', -1, -1, -1, -1};
    ssize_t ignored = write(report, message, sizeof message);
    (void)ignored;
  }
  _exit(0);
}

}  // namespace

SpawnResult SpawnProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir) {
  SpawnResult result;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  int err = posix_spawn_file_actions_init(&actions);
  if (err != 0) {
    result.error = err;
    return result;
  }
  err = posix_spawnattr_init(&attr);
  if (err != 0) {
    posix_spawn_file_actions_destroy(&actions);
    result.error = err;
    return result;
  }

  SetPlainSignals(attr);

  err = posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  if (err == 0) err = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (err == 0) {
    std::vector<char*> argv = ArgvOf(args);
    pid_t pid = -1;
    err = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    if (err == 0) result.pid = pid;
  }
  result.error = err;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

std::optional<int> PollExitCode(int pid) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return std::nullopt;
  if (done < 0) return -1;  // not ours to collect, or collected already
  return DecodeStatus(status);
}

std::string FindProgramOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t colon = path.find(':', start);
    if (colon == std::string::npos) colon = path.size();
    std::string folder = path.substr(start, colon - start);
    start = colon + 1;
    // Relative entries would make the answer depend on the current folder.
    if (folder.empty() || folder[0] != '/') continue;
    std::string candidate = folder + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

LaunchOutcome LaunchDetached(const std::vector<std::string>& args, std::chrono::milliseconds wait,
                             int* exitCode, const AfterLateExit* after) {
  if (exitCode) *exitCode = -1;
  if (args.empty() || args[0].empty() || args[0][0] != '/') return LaunchOutcome::Failed;
  std::vector<char*> argv = ArgvOf(args);
  static const std::vector<std::string> kNothing;
  std::vector<char*> remove = ArgvOf(after ? after->remove : kNothing);
  const int held = after ? after->heldFd : -1;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return LaunchOutcome::Failed;

  pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    RunMiddle(argv.data(), static_cast<long>(wait.count()), report[1], remove.data(), held);
  }
  close(report[1]);
  if (middle < 0) {
    close(report[0]);
    return LaunchOutcome::Failed;
  }
  char message[1 + sizeof(int)];
  ssize_t n;
  do {
    n = read(report[0], message, sizeof message);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  // The message is smaller than a pipe's atomic write, so it comes whole.
  const char verdict = n == static_cast<ssize_t>(sizeof message) ? message[0] : 'F';
  if (exitCode && n == static_cast<ssize_t>(sizeof message)) memcpy(exitCode, message + 1, sizeof(int));
  int status;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  switch (verdict) {
    case 'S':
      return LaunchOutcome::Succeeded;
    case 'R':
      return LaunchOutcome::StillRunning;
    default:
      return LaunchOutcome::Failed;
  }
}

}  // namespace plat
