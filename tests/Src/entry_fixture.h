#pragma once
// The game program's entry run as a process of its own, in a fresh game
// folder: starting it, waiting for it (or for a log line) with a generous
// bound, and reading its "Output.log".

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Src/startup_fixture.h"
#include "common/environment_setting.h"
#include "platform/spawn.h"

inline std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  std::ifstream in("Output.log", std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The line a request to end by the signal leaves when the game could not
// take it where it stood: a second request at once, or the first one after
// its grace.
inline std::string SecondRequestLine(const std::string& signal) {
  return "A second request to end (" + signal + ") came before the first was taken: ended at once.";
}
inline std::string UntakenRequestLine(const std::string& signal) {
  return "The request to end (" + signal + ") was not taken within 5 seconds: ended.";
}

// Sends the signals one after the other, each once the process has taken
// the one before (signals pending together are taken lowest first).
inline void SendInTurn(int pid, const std::vector<int>& signals) {
  const std::string status = "/proc/" + std::to_string(pid) + "/status";
  for (int signal : signals) {
    kill(pid, signal);
    for (int i = 0; i < 10000; ++i) {
      std::ifstream in(status);
      std::string line;
      while (std::getline(in, line) && line.rfind("ShdPnd:", 0) != 0) {
      }
      if (!in || !(std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

// Leak checking off for the programs started while it lives: after a fault
// the program ends without tearing down what it had loaded.
class TNoLeakCheck {
 public:
  TNoLeakCheck()
      : setting("ASAN_OPTIONS",
                (std::getenv("ASAN_OPTIONS") ? std::string(std::getenv("ASAN_OPTIONS")) + ":" : std::string())
                    .append("detect_leaks=0")
                    .c_str()) {}

 private:
  TEnvironmentSetting setting;
};

class GameEntry : public testing::Test {
 protected:
  // Starts the program in the game folder; -1 when it could not.
  int Start(const std::vector<std::string>& args) {
    const plat::SpawnResult started = plat::SpawnProcess(args[0], args, folder.Path());
    EXPECT_GE(started.pid, 0) << "error " << started.error;
    return started.pid;
  }

  // Starts the program in the game folder and waits for its end.
  int Run(const std::vector<std::string>& args) {
    const int pid = Start(args);
    return pid < 0 ? -1 : WaitForExit(pid);
  }

  // A program that hangs is stopped after a generous while, so that the
  // suite fails instead of hanging.
  static constexpr auto Patience = std::chrono::seconds(120);

  // Polls until the program ends, or until `until` holds while it runs (the
  // exit code is then empty).
  template <class F>
  static std::optional<int> WaitFor(int pid, F until) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
      if (const std::optional<int> code = plat::PollExitCode(pid)) return code;
      if (until()) return std::nullopt;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end; stopped";
        kill(pid, SIGKILL);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  static int WaitForExit(int pid) {
    return *WaitFor(pid, [] { return false; });
  }

  TGameFolder folder;
};
