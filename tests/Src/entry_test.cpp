// The game program's entry run as a process of its own, in a fresh game
// folder: the built game program, and a probe that runs the same entry with
// scripted input or a fault.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Src/entry_fixture.h"
#include "Src/winmain.h"

namespace {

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
  const int pid = Start({PELLMOOR_PROGRAM_PATH, "-vid", "AUTO", "-mustbehere"});
  ASSERT_GE(pid, 0);
  const std::optional<int> code = WaitFor(pid, [] { return HasLine(LogLines(), "Entering main loop.."); });
  ASSERT_FALSE(code) << "ended early with " << *code;
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(pid), kExitNormal);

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

// A fault on the game's thread, on another thread, or inside the C
// library's malloc with its lock held (where the exception the fault becomes
// cannot be made), and an abort (the C library's on a damaged heap too): the
// fatal line, once, and exit 3, never a hang.
TEST_F(GameEntry, HardwareFaultEndsWithThreeAndTheFatalLine) {
  MakeGameFolder();
  TNoLeakCheck noLeakCheck;
  const struct {
    const char* where;
    const char* text;
  } cases[] = {
      {"fault", "access violation"},
      {"threadfault", "access violation"},
      {"allocfault", "access violation"},
      {"abort", "unknown exception"},
      {"threaddoublefree", "unknown exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    std::filesystem::remove("ScreenSaver.txt");
    EXPECT_EQ(Run({ENTRY_PROBE_PATH, c.where, "-Vid", "soft", "-MustBeHere"}), kExitHardwareFault);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex(std::string(R"(FATAL ERROR: Exception \[")") +
                                                          c.text + R"(" Address: [0-9a-f]+\])")))
        << lines.back();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("FATAL ERROR", 0) == 0; }),
              1);
    EXPECT_FALSE(HasLine(lines, "Gracefully exited main loop."));
    // Held off while the game ran; the fault ended the process there and
    // then (the desktop ends the suppression with it).
    EXPECT_EQ(ReadWholeFile("ScreenSaver.txt"), "1");
  }
}

// The terminal the game was started from closing (SIGHUP) ends it as the
// player leaving does: the mechanic kept (byte for byte as Alt+F4 keeps it,
// with SIGTERM and SIGINT too: the Leaving cases of the main loop) and the
// shut-down run.
TEST_F(GameEntry, AHangUpLeavesAsThePlayerDoes) {
  MakeGameFolder();
  const int pid = Start({PELLMOOR_PROGRAM_PATH, "-CarID", "1", "-Vid", "soft", "-MustBeHere"});
  ASSERT_GE(pid, 0);
  const std::optional<int> code = WaitFor(pid, [] { return HasLine(LogLines(), "Entering main loop.."); });
  ASSERT_FALSE(code) << "ended early with " << *code;
  kill(pid, SIGHUP);
  EXPECT_EQ(WaitForExit(pid), kExitNormal);
  EXPECT_NE(ReadWholeFile("Data/Mechanics/666.mek").find("CarDev"), std::string::npos)
      << "the developer mechanic not kept";
  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(HasLine(lines, "Gracefully exited main loop."));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Gracefully exiting program.");
}

// The signals given in /proc/<pid>/status under the heading ("SigIgn",
// "SigCgt"): ignored, or caught by a handler.
std::uint64_t SignalMask(int pid, const std::string& heading) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(heading + ":", 0) == 0) return std::stoull(line.substr(heading.size() + 1), nullptr, 16);
  ADD_FAILURE() << "no " << heading << " for " << pid;
  return 0;
}

constexpr std::uint64_t Bit(int signal) { return std::uint64_t{1} << (signal - 1); }

// Started by nohup (SIGHUP ignored) or as a background job of a shell
// (SIGINT ignored), the game keeps the signal ignored: its terminal closing
// ends nothing. The signals it was not started ignoring still end it as the
// player leaving does.
TEST_F(GameEntry, ASignalIgnoredAtTheStartStaysIgnored) {
  MakeGameFolder();
  const struct {
    const char* how;
    const char* traps;
    std::uint64_t ignored;
  } cases[] = {
      {"nohup", "HUP", Bit(SIGHUP)},
      {"a background job", "INT", Bit(SIGINT)},
      {"both", "HUP INT", Bit(SIGHUP) | Bit(SIGINT)},
  };
  const std::uint64_t all = Bit(SIGHUP) | Bit(SIGINT) | Bit(SIGTERM);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove("Output.log");
    const int pid = Start({"/bin/sh", "-c", std::string("trap '' ") + c.traps + "; exec \"$0\" \"$@\"",
                           PELLMOOR_PROGRAM_PATH, "-Vid", "soft", "-MustBeHere"});
    ASSERT_GE(pid, 0);
    const std::optional<int> code = WaitFor(pid, [] { return HasLine(LogLines(), "Entering main loop.."); });
    ASSERT_FALSE(code) << "ended early with " << *code;
    EXPECT_EQ(SignalMask(pid, "SigIgn") & all, c.ignored);
    EXPECT_EQ(SignalMask(pid, "SigCgt") & all, all & ~c.ignored);
    for (int signal : {SIGHUP, SIGINT})
      if (c.ignored & Bit(signal)) kill(pid, signal);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), kExitNormal);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Gracefully exiting program.");
  }
}

// A main loop held in a call that does not return never gets to the pump
// that takes a request to end: the game ends all the same, by the signal,
// and its last line says which way: a second request at once, or the first
// after its grace.
TEST_F(GameEntry, ARequestTheMainLoopCannotTakeStillEndsTheGame) {
  MakeGameFolder();
  TNoLeakCheck noLeakCheck;
  const TUntakenRequest cases[] = {
      {"one request", {SIGTERM}},
      {"a second request", {SIGTERM, SIGHUP}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove("Blocked.txt");
    const int pid = Start({ENTRY_PROBE_PATH, "block", "-Vid", "soft", "-MustBeHere"});
    ASSERT_GE(pid, 0);
    const std::optional<int> code = WaitFor(pid, [] { return std::filesystem::exists("Blocked.txt"); });
    ASSERT_FALSE(code) << "ended early with " << *code;
    ExpectEndedBy(pid, c);
  }
}

// With no display and its error output a pipe nobody reads any more (the
// reader has ended), the game ends as it does with no display: the reason
// and the fatal line in "Output.log", exit 4, not SIGPIPE.
TEST_F(GameEntry, AClosedErrorOutputEndsNothing) {
  MakeGameFolder();
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t plain;
  sigemptyset(&plain);
  sigaddset(&plain, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &plain);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  {
    TEnvironmentSetting display("DISPLAY", nullptr);
    TEnvironmentSetting wayland("WAYLAND_DISPLAY", nullptr);
    TEnvironmentSetting driver("SDL_VIDEODRIVER", nullptr);
    char* arguments[] = {const_cast<char*>(PELLMOOR_PROGRAM_PATH), const_cast<char*>("-Vid"),
                         const_cast<char*>("soft"), const_cast<char*>("-MustBeHere"), nullptr};
    EXPECT_EQ(posix_spawn(&pid, PELLMOOR_PROGRAM_PATH, &actions, &attributes, arguments, environ), 0);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitForExit(pid), kExitFatalLog);
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "No video device: DISPLAY is not set, so there is no display to open a window on");
  EXPECT_EQ(lines.back(), "FATAL ERROR: (Src\\videosys:142) Error opening software video mode");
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
