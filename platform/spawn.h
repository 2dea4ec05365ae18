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
  Succeeded,     // ended with code 0 within the wait
  StillRunning,  // still running when the wait was over; left to run alone
};

// What is left for the program to read when it is still running after the
// wait: once it has ended, its watcher removes `remove` in this order (files,
// then the folder that held them), holding `heldFd` open until then.
struct AfterLateExit {
  std::vector<std::string> remove;
  int heldFd = -1;
};

// Starts `args[0]` (a full path) with that argument vector in the current
// folder and waits at most `wait` for it to end. The program is watched by a
// process detached from this one (it is never left behind as a zombie, and
// holds none of this program's files), so it may run on after this returns.
// `exitCode`, when given, receives the program's exit code when it ended
// within the wait (decoded as PollExitCode does), -1 otherwise.
LaunchOutcome LaunchDetached(const std::vector<std::string>& args, std::chrono::milliseconds wait,
                             int* exitCode = nullptr, const AfterLateExit* after = nullptr);

}  // namespace plat
