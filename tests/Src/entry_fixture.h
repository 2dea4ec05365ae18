#pragma once
// The game program's entry run as a process of its own, in a fresh game
// folder: starting it, waiting for it (or for a log line) with a generous
// bound, and reading its "Output.log".

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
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

// Requests to end sent to a game that cannot take them: one, which ends it
// after its grace, or two, the second of which ends it at once.
struct TUntakenRequest {
  const char* how;
  std::vector<int> signals;
};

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
  // Sends the requests to the game and expects its end by the signal that
  // ended it, with the line that says which way. Of two different signals
  // sent together either may be taken first.
  static void ExpectEndedBy(int pid, const TUntakenRequest& request) {
    for (int signal : request.signals) kill(pid, signal);
    const int code = WaitForExit(pid);
    const int signal = code - 128;
    ASSERT_NE(std::find(request.signals.begin(), request.signals.end(), signal), request.signals.end())
        << "ended with " << code;
    const std::string name = std::string("SIG") + sigabbrev_np(signal);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), request.signals.size() == 1 ? UntakenRequestLine(name) : SecondRequestLine(name));
  }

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
