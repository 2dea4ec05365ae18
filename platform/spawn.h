#pragma once
// Starting other programs: always with an argument vector, never through a
// shell, so no text given to a program is ever read as a command.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct SpawnResult {
  int pid = -1;   // the started process, or -1
  int error = 0;  // the system's error number when it could not be started
};

// Starts `program` (a path, not searched for) with `args` as its argument
// vector (args[0] is the name the program sees) in the folder `workingDir`,
// with this program's environment. It inherits no open file except the
// standard input, output and error.
SpawnResult SpawnProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir);

// The exit code of a process started by SpawnProcess once it has ended (and
// collects it, so ask only until it is given); nothing while it still runs.
// A process ended by a signal reports 128 + the signal number, as shells do.
std::optional<int> PollExitCode(int pid);

// The full path of a program found on $PATH; empty when there is none.
std::string FindProgramOnPath(const std::string& name);

enum class LaunchOutcome {
  Failed,        // could not be started, or ended with a code other than 0
  Succeeded,     // ended with code 0
  StillRunning,  // still running when nobody waited for it any more; left to run alone
};

// What is left for the program to read once nobody waits for its end any
// more: when it has ended and this program has not taken its verdict, its
// watcher removes `remove` in this order (files, then the folder that held
// them). It holds `heldFd` open until the program has ended.
struct AfterLateExit {
  std::vector<std::string> remove;
  int heldFd = -1;
};

// A program started by StartDetached. It is watched by a process detached
// from this one (it is never left behind as a zombie, and holds none of this
// program's files), which tells its verdict when it ends, however long that
// takes; this program may stop listening at any time and let it run alone.
class DetachedProgram {
 public:
  DetachedProgram() = default;
  DetachedProgram(DetachedProgram&& other) noexcept;
  DetachedProgram& operator=(DetachedProgram&& other) noexcept;
  ~DetachedProgram() { StopListening(); }

  // The verdict once the program has ended (or could not start), with its
  // exit code (decoded as PollExitCode does; -1 when it did not start);
  // nothing while it runs, and StillRunning once nobody listens.
  std::optional<LaunchOutcome> Poll(int* exitCode = nullptr) {
    return Wait(std::chrono::milliseconds(0), exitCode);
  }
  // As Poll, waiting at most `wait` for the verdict.
  std::optional<LaunchOutcome> Wait(std::chrono::milliseconds wait, int* exitCode = nullptr);
  // Whether the verdict is in, waiting at most `wait` for it; it stays for
  // Poll or Wait to take.
  bool VerdictIn(std::chrono::milliseconds wait) const;
  // Lets the program run alone: its watcher removes what was left for it
  // (AfterLateExit) when it ends, also when its verdict came too late to be
  // taken here. A verdict already taken is kept.
  void StopListening();

 private:
  friend DetachedProgram StartDetached(const std::vector<std::string>&, const AfterLateExit*);
  int Report = -1;  // where the watcher tells the verdict
  std::optional<LaunchOutcome> Verdict;
  int ExitCode = -1;
};

// Starts `args[0]` (a full path) with that argument vector in the current
// folder. Returns once it has started or failed to.
DetachedProgram StartDetached(const std::vector<std::string>& args, const AfterLateExit* after = nullptr);

// StartDetached, then waits at most `wait` for the verdict: a program still
// running then is left to run alone (StillRunning). `exitCode`, when given,
// receives the program's exit code when it ended within the wait, -1
// otherwise.
LaunchOutcome LaunchDetached(const std::vector<std::string>& args, std::chrono::milliseconds wait,
                             int* exitCode = nullptr, const AfterLateExit* after = nullptr);

}  // namespace plat
