// The game program's entry run as a process of its own, in a fresh game
// folder: the built game program, and a probe that runs the same entry with
// scripted input or a fault.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Src/startup_fixture.h"
#include "Src/winmain.h"
#include "platform/spawn.h"

namespace {

std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  std::ifstream in("Output.log", std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Leak checking off for the programs started while it lives: after a fault
// the program ends without tearing down what it had loaded.
class TNoLeakCheck {
 public:
  TNoLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options) previous = options;
    setenv("ASAN_OPTIONS", (previous ? *previous + ":" : std::string()).append("detect_leaks=0").c_str(), 1);
  }
  ~TNoLeakCheck() {
    if (previous)
      setenv("ASAN_OPTIONS", previous->c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
  }
  TNoLeakCheck(const TNoLeakCheck&) = delete;
  TNoLeakCheck& operator=(const TNoLeakCheck&) = delete;

 private:
  std::optional<std::string> previous;
};

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class GameEntry : public testing::Test {
 protected:
  // Starts the program in the game folder and waits for its end.
  int Run(const std::vector<std::string>& args) {
    const plat::SpawnResult started = plat::SpawnProcess(args[0], args, folder.Path());
    EXPECT_GE(started.pid, 0) << "error " << started.error;
    if (started.pid < 0) return -1;
    return WaitForExit(started.pid);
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

TEST_F(GameEntry, WithoutMustBeHereWritesOneLineAndEndsWithZero) {
  EXPECT_EQ(Run({PELLMOOR_PROGRAM_PATH}), kExitNormal);
  EXPECT_EQ(ReadWholeFile("Output.log"), "Missing \"-MustBeHere\" command line parameter.\n");
  EXPECT_FALSE(std::filesystem::exists("Tarnlit.plt"));
}

TEST_F(GameEntry, ALaterRunEmptiesTheLog) {
  WriteWholeFile("Output.log", std::string(4000, 'x') + "\n");
  EXPECT_EQ(Run({PELLMOOR_PROGRAM_PATH, "-Software"}), kExitNormal);
  EXPECT_EQ(ReadWholeFile("Output.log"), "Missing \"-MustBeHere\" command line parameter.\n");
}

TEST_F(GameEntry, Direct3DThatDoesNotOpenEndsWithTwo) {
  MakeGameFolder();
  EXPECT_EQ(Run({PELLMOOR_PROGRAM_PATH, "-Vid", "d3d", "-MustBeHere"}), kExitNoDirect3D);
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Extremely professional looking output file (TM).");
  // The loader's reason closes the log, after the line that names the file.
  EXPECT_EQ(lines[lines.size() - 2], "Driver \"Data\\Tarnhard.vd\" could not be initialized");
  EXPECT_NE(lines.back().find("Tarnhard.vd"), std::string::npos) << lines.back();
  EXPECT_TRUE(HasLine(lines, "Opening video mode: Direct3D 16-bit"));
  EXPECT_FALSE(HasLine(lines, "Opening video mode: Software 8-bit"));
  EXPECT_FALSE(HasLine(lines, "Entering main loop.."));
}

TEST_F(GameEntry, MissingSoftwareDriverIsFatal) {
  EXPECT_EQ(Run({PELLMOOR_PROGRAM_PATH, "-Vid", "soft", "-MustBeHere"}), kExitFatalLog);
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("FATAL ERROR: ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("Driver \"Data\\Tarnlit.vd\" could not be initialized"), std::string::npos);
}

// The window's close (the session asking the program to end comes the same
// way) ends the main loop like Alt+F4.
TEST_F(GameEntry, AutoFallsBackToSoftwareAndACloseEndsWithZero) {
  MakeGameFolder();
  const plat::SpawnResult started = plat::SpawnProcess(
      PELLMOOR_PROGRAM_PATH, {PELLMOOR_PROGRAM_PATH, "-vid", "AUTO", "-mustbehere"}, folder.Path());
  ASSERT_GE(started.pid, 0);
  const std::optional<int> code =
      WaitFor(started.pid, [] { return HasLine(LogLines(), "Entering main loop.."); });
  ASSERT_FALSE(code) << "ended early with " << *code;
  kill(started.pid, SIGTERM);
  EXPECT_EQ(WaitForExit(started.pid), kExitNormal);

  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(HasLine(lines, "Opening video mode: Direct3D 16-bit"));
  EXPECT_TRUE(HasLine(lines, "Opening video mode: Software 8-bit"));
  EXPECT_TRUE(HasLine(lines, "Gracefully exited main loop."));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Gracefully exiting program.");
}

TEST_F(GameEntry, AltF4EndsTheMainLoopAndShutsDownInOrder) {
  MakeGameFolder();
  EXPECT_EQ(Run({ENTRY_PROBE_PATH, "altf4", "-Vid", "soft", "-MustBeHere"}), kExitNormal);
  const std::vector<std::string> lines = LogLines();
  const auto entering = std::find(lines.begin(), lines.end(), "Entering main loop..");
  ASSERT_NE(entering, lines.end());
  EXPECT_TRUE(HasLine({lines.begin(), entering}, "Opening video mode: Software 8-bit"));
  EXPECT_FALSE(HasLine({lines.begin(), entering}, "Opening video mode: Direct3D 16-bit"));
  // The shut-down lines, in order, with only the units' own lines between
  // them.
  auto at = entering;
  for (const std::string& line : ShutDownLines()) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << line;
  }
  EXPECT_EQ(lines.back(), "Gracefully exiting program.");
  EXPECT_EQ(ReadWholeFile("ScreenSaver.txt"), "1 0");
  EXPECT_EQ(std::find(entering, lines.end(), "Gracefully exited main loop."), entering + 1);
}

TEST_F(GameEntry, QuitWhileLoadingEndsCleanlyWithoutAFrame) {
  MakeGameFolder();
  EXPECT_EQ(Run({ENTRY_PROBE_PATH, "quit", "-Vid", "soft", "-MustBeHere"}), kExitNormal);
  EXPECT_EQ(ReadWholeFile("QuitAtSplash.txt"), "1");
  const std::vector<std::string> lines = LogLines();
  const auto entering = std::find(lines.begin(), lines.end(), "Entering main loop..");
  ASSERT_NE(entering, lines.end());
  // The loading went on to its end, and the main loop ended at once.
  EXPECT_TRUE(HasLine({lines.begin(), entering}, "Initing all AutoData.."));
  ASSERT_GE(lines.end() - entering, 2);
  EXPECT_EQ(*(entering + 1), "Gracefully exited main loop.");
  auto at = entering;
  for (const std::string& line : ShutDownLines()) {
    at = std::find(at, lines.end(), line);
    ASSERT_NE(at, lines.end()) << "missing or out of order: " << line;
  }
  EXPECT_EQ(lines.back(), "Gracefully exiting program.");
}

// A texture of a scene that is missing, or there and not a picture: the
// 3D engine's fatal error ends the game with 1, and "Output.log" says
// which it is.
TEST_F(GameEntry, ATextureThatCannotBeLoadedIsNamedInTheLog) {
  struct Case {
    const char* what;
    void (*spoil)(const char* file);
    const char* line;
  };
  const Case cases[] = {
      {"missing", [](const char* file) { std::filesystem::remove(file); },
       "Velk: File \"Data\\Scenes\\LotAsph.tga\" not found."},
      {"damaged", [](const char* file) { std::filesystem::resize_file(file, 40); },
       "Velk: File \"Data\\Scenes\\LotAsph.tga\" cannot be read: it is damaged or not a picture."},
  };
  MakeGameFolder();
  TNoLeakCheck noLeakCheck;
  const std::string intact = ReadWholeFile("Data/Scenes/LotAsph.tga");
  ASSERT_GT(intact.size(), 40u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile("Data/Scenes/LotAsph.tga", intact);
    c.spoil("Data/Scenes/LotAsph.tga");
    EXPECT_EQ(Run({PELLMOOR_PROGRAM_PATH, "-Vid", "soft", "-MustBeHere"}), kExitEngineFatal);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.line);
    EXPECT_FALSE(HasLine(lines, "Entering main loop.."));
  }
}

TEST_F(GameEntry, HardwareFaultEndsWithThreeAndTheFatalLine) {
  MakeGameFolder();
  TNoLeakCheck noLeakCheck;
  EXPECT_EQ(Run({ENTRY_PROBE_PATH, "fault", "-Vid", "soft", "-MustBeHere"}), kExitHardwareFault);
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_match(
      lines.back(), std::regex(R"(FATAL ERROR: Exception \["access violation" Address: [0-9a-f]+\])")))
      << lines.back();
  EXPECT_FALSE(HasLine(lines, "Gracefully exited main loop."));
  // Held off while the game ran, given back after the fault.
  EXPECT_EQ(ReadWholeFile("ScreenSaver.txt"), "1 0");
}

// A save killed part-way leaves its temporary file beside the profile; the
// next start removes it and says so, and keeps the profile.
TEST_F(GameEntry, AStartRemovesWhatAKilledSaveLeftBehind) {
  MakeGameFolder();
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string stale = "Data/Mechanics/1.mek.tmp-" + std::to_string(ended) + "-0";
  std::filesystem::create_directories("Data/Mechanics");
  std::ofstream("Data/Mechanics/1.mek", std::ios::binary) << "the profile";
  std::ofstream(stale, std::ios::binary) << "half a profile";
  EXPECT_EQ(Run({ENTRY_PROBE_PATH, "altf4", "-Vid", "soft", "-MustBeHere"}), kExitNormal);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_EQ(ReadWholeFile("Data/Mechanics/1.mek"), "the profile");
  EXPECT_TRUE(HasLine(LogLines(), "Removed the temporary file of an unfinished save: " + stale));
}

}  // namespace
