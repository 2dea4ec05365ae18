#include "platform/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/spawnsetup.h"

namespace plat {

namespace {

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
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

// The watcher's reports: a verdict byte and the exit code, in one write
// smaller than a pipe's atomic write, so each comes whole.
constexpr char kStarted = 'R';
constexpr char kSucceeded = 'S';
constexpr char kFailed = 'F';
constexpr size_t kReportSize = 1 + sizeof(int);

// Async-signal-safe. False when nobody listens any more.
bool SendReport(int fd, char verdict, int exitCode) {
  char message[kReportSize];
  message[0] = verdict;
  memcpy(message + 1, &exitCode, sizeof exitCode);
  ssize_t n;
  do {
    n = write(fd, message, sizeof message);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof message);
}

// Blocks until a report comes; an ended watcher that sent none reports a
// failure.
void ReadReport(int fd, char* verdict, int* exitCode) {
  char message[kReportSize];
  ssize_t n;
  do {
    n = read(fd, message, sizeof message);
  } while (n < 0 && errno == EINTR);
  *verdict = n == static_cast<ssize_t>(sizeof message) ? message[0] : kFailed;
  *exitCode = -1;
  if (n == static_cast<ssize_t>(sizeof message)) memcpy(exitCode, message + 1, sizeof(int));
}

// The listener's answer to a verdict it has read: what the program left is
// the listener's from then on.
constexpr char kTaken = 'T';

// Blocks until the listener answers the verdict or stops listening; true
// when it took the verdict.
bool VerdictTaken(int fd) {
  char answer = 0;
  ssize_t n;
  do {
    n = read(fd, &answer, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1 && answer == kTaken;
}

// Runs in the watcher, a grandchild left to init: only async-signal-safe
// calls from here on, since the parent may have other threads. Starts the
// program and tells the parent through `report` that it started, then its
// verdict when it ends. Unless the listener takes that verdict, removes
// `remove` (null-ended).
[[noreturn]] void RunWatcher(char* const* argv, char* const* envp, int report, char* const* remove,
                             int held) {
  // The watcher may outlive this program by far: it keeps none of its files
  // (a display connection held open would keep its windows on screen).
  CloseAllBut(report, held);
  // A report nobody reads any more must not end the watcher.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);
  pid_t pid = -1;
  bool started = false;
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
      execve(argv[0], argv, envp);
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
      started = n == 0;
    }
    close(execPipe[0]);
  }
  if (!started) {
    SendReport(report, kFailed, -1);
    _exit(0);
  }
  SendReport(report, kStarted, -1);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The listener may stop listening at any moment, also while the verdict
  // is on its way: what is left becomes its own only when it answers that
  // it has the verdict. The watcher lets go of it before, so that a
  // listener with the verdict finds it free.
  if (held >= 0) close(held);
  if (SendReport(report, WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kSucceeded : kFailed,
                 DecodeStatus(status)) &&
      VerdictTaken(report))
    _exit(0);
  for (char* const* path = remove; *path; ++path)
    if (unlink(*path) != 0) rmdir(*path);
  _exit(0);
}

// Runs in the forked middle process: starts the watcher and ends at once,
// so that the watcher belongs to init and is never this program's zombie.
[[noreturn]] void RunMiddle(char* const* argv, char* const* envp, int report, char* const* remove, int held) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &dfl, nullptr);
  const pid_t watcher = fork();
  if (watcher == 0) RunWatcher(argv, envp, report, remove, held);
  if (watcher < 0) SendReport(report, kFailed, -1);
  _exit(0);
}

// Whether `fd` has something to read within `wait`.
bool ReadableWithin(int fd, std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

LaunchOutcome OutcomeOf(char verdict) {
  switch (verdict) {
    case kSucceeded:
      return LaunchOutcome::Succeeded;
    case kStarted:
      return LaunchOutcome::StillRunning;
    default:
      return LaunchOutcome::Failed;
  }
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
    const std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> envp = ArgvOf(environment);
    pid_t pid = -1;
    err = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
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

DetachedProgram::DetachedProgram(DetachedProgram&& other) noexcept { *this = std::move(other); }

DetachedProgram& DetachedProgram::operator=(DetachedProgram&& other) noexcept {
  if (this != &other) {
    StopListening();
    Report = std::exchange(other.Report, -1);
    Verdict = std::exchange(other.Verdict, std::nullopt);
    ExitCode = std::exchange(other.ExitCode, -1);
  }
  return *this;
}

std::optional<LaunchOutcome> DetachedProgram::Wait(std::chrono::milliseconds wait, int* exitCode) {
  if (!Verdict && Report >= 0 && ReadableWithin(Report, wait)) {
    char verdict;
    ReadReport(Report, &verdict, &ExitCode);
    Verdict = OutcomeOf(verdict);
    // A watcher gone already does not read it, and must not end this
    // program with SIGPIPE.
    send(Report, &kTaken, 1, MSG_NOSIGNAL);
    close(Report);
    Report = -1;
  }
  if (exitCode) *exitCode = Verdict ? ExitCode : -1;
  return Verdict;
}

bool DetachedProgram::VerdictIn(std::chrono::milliseconds wait) const {
  return Verdict || (Report >= 0 && ReadableWithin(Report, wait));
}

void DetachedProgram::StopListening() {
  if (Report < 0) return;
  Poll();
  if (Report < 0) return;
  close(Report);
  Report = -1;
  Verdict = LaunchOutcome::StillRunning;
}

DetachedProgram StartDetached(const std::vector<std::string>& args, const AfterLateExit* after) {
  DetachedProgram program;
  program.Verdict = LaunchOutcome::Failed;
  if (args.empty() || args[0].empty() || args[0][0] != '/') return program;
  std::vector<char*> argv = ArgvOf(args);
  const std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> envp = ArgvOf(environment);
  static const std::vector<std::string> kNothing;
  std::vector<char*> remove = ArgvOf(after ? after->remove : kNothing);
  const int held = after ? after->heldFd : -1;
  // A socket rather than a pipe: the listener answers the verdict on it.
  int report[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, report) != 0) return program;

  pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    RunMiddle(argv.data(), envp.data(), report[1], remove.data(), held);
  }
  close(report[1]);
  if (middle < 0) {
    close(report[0]);
    return program;
  }
  char verdict;
  ReadReport(report[0], &verdict, &program.ExitCode);
  int status;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (verdict != kStarted) {
    close(report[0]);
    return program;
  }
  program.Verdict.reset();
  program.Report = report[0];
  return program;
}

LaunchOutcome LaunchDetached(const std::vector<std::string>& args, std::chrono::milliseconds wait,
                             int* exitCode, const AfterLateExit* after) {
  DetachedProgram program = StartDetached(args, after);
  program.Wait(wait);
  program.StopListening();
  return *program.Poll(exitCode);
}

}  // namespace plat
