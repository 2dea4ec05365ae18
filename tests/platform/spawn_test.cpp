#include "platform/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "common/temp_folder.h"
#include "platform/programoutput.h"
#include "platform/spawnsetup.h"

namespace {

using namespace std::chrono_literals;

int WaitForExit(int pid) {
  for (int i = 0; i < 24000; ++i) {
    if (auto code = plat::PollExitCode(pid)) return *code;
    std::this_thread::sleep_for(5ms);
  }
  ADD_FAILURE() << "process did not end";
  return -1000;
}

// The verdict of a detached program, however long it takes; one that never
// comes fails the test after a while.
plat::LaunchOutcome VerdictOf(plat::DetachedProgram& program, int* exitCode = nullptr) {
  const auto verdict = program.Wait(120s, exitCode);
  EXPECT_TRUE(verdict) << "no verdict";
  return verdict.value_or(plat::LaunchOutcome::StillRunning);
}

class SpawnTest : public ::testing::Test {
 protected:
  // A stand-in program that ends as `then` once Release is called (or the
  // test's folder is gone: none is left behind).
  void WhenReleased(const std::string& name, const std::string& then) {
    WriteScript(dir / name, "while [ -d '" + dir.Path() + "' ] && [ ! -e '" + release +
                                "' ]; do sleep 0.01; done\n" + then + "\n");
  }
  void Release() const { WriteWholeFile(release, ""); }

  TempFolder dir;
  std::string release = dir / "release";
};

TEST_F(SpawnTest, PassesTheArgumentsVerbatimInTheFolderAsked) {
  WriteScript(dir / "record",
              "pwd > \"$0.out\"; for a in \"$@\"; do echo \"[$a]\" >> \"$0.out\"; done\n"
              "exit 7\n");
  const auto started = plat::SpawnProcess(
      dir / "record", {dir / "record", "a b", "$(touch hacked)", ";", "*", ""}, dir.Path());
  ASSERT_GT(started.pid, 0);
  EXPECT_EQ(WaitForExit(started.pid), 7);
  EXPECT_EQ(ReadWholeFile(dir / "record.out"), dir.Path() + "\n[a b]\n[$(touch hacked)]\n[;]\n[*]\n[]\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "hacked"));
}

TEST_F(SpawnTest, ReportsWhyAProgramCouldNotStart) {
  struct Case {
    std::string program, folder;
    int error;
  } cases[] = {
      {dir / "missing", dir.Path(), ENOENT},
      {"/bin/true", dir / "no-such-folder", ENOENT},
      {dir.Path(), dir.Path(), EACCES},  // a folder is not a program
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const auto started = plat::SpawnProcess(c.program, {c.program}, c.folder);
    EXPECT_EQ(started.pid, -1);
    EXPECT_EQ(started.error, c.error);
  }
}

TEST_F(SpawnTest, APlainFileIsNotStarted) {
  WriteWholeFile(dir / "data", "not a program");
  const auto started = plat::SpawnProcess(dir / "data", {"data"}, dir.Path());
  EXPECT_EQ(started.pid, -1);
  EXPECT_EQ(started.error, EACCES);
}

TEST_F(SpawnTest, AProcessEndedByASignalReports128PlusTheSignal) {
  WriteScript(dir / "die", "kill -9 $$\n");
  const auto started = plat::SpawnProcess(dir / "die", {"die"}, dir.Path());
  ASSERT_GT(started.pid, 0);
  EXPECT_EQ(WaitForExit(started.pid), 128 + 9);
}

TEST_F(SpawnTest, AProcessStillRunningHasNoExitCodeYet) {
  WhenReleased("slow", "exit 3");
  const auto started = plat::SpawnProcess(dir / "slow", {"slow"}, dir.Path());
  ASSERT_GT(started.pid, 0);
  EXPECT_FALSE(plat::PollExitCode(started.pid));
  Release();
  EXPECT_EQ(WaitForExit(started.pid), 3);
}

TEST_F(SpawnTest, AnExitCodeThatCannotBeAskedForEndsTheWait) {
  // A wait that polls until it hears of an end must hear of one also when
  // the system will not say: for a process that is not this program's child,
  // or one whose end was collected already.
  WriteScript(dir / "quick", "exit 5\n");
  const auto started = plat::SpawnProcess(dir / "quick", {"quick"}, dir.Path());
  ASSERT_GT(started.pid, 0);
  EXPECT_EQ(WaitForExit(started.pid), 5);
  EXPECT_EQ(plat::PollExitCode(started.pid), -1);
  EXPECT_EQ(plat::PollExitCode(getppid()), -1);
}

TEST_F(SpawnTest, TheChildInheritsNoOpenFilesOfTheParent) {
  const int fd = open((dir / "held").c_str(), O_CREAT | O_WRONLY, 0600);  // no close-on-exec
  ASSERT_GE(fd, 3);
  // Looked for by what the descriptors lead to, not by number: the shell
  // keeps its own script open under a number this program may use too.
  WriteScript(dir / "probe",
              "for f in /proc/$$/fd/*; do [ \"$(readlink \"$f\")\" = \"$1\" ] && exit 1; done\nexit 0\n");
  const auto started = plat::SpawnProcess(dir / "probe", {"probe", dir / "held"}, dir.Path());
  close(fd);
  ASSERT_GT(started.pid, 0);
  EXPECT_EQ(WaitForExit(started.pid), 0);
}

class PathTest : public SpawnTest {
 protected:
  void SetUp() override {
    const char* old = std::getenv("PATH");
    saved = old ? old : "";
    savedCwd = std::filesystem::current_path();
  }
  void TearDown() override {
    setenv("PATH", saved.c_str(), 1);
    std::filesystem::current_path(savedCwd);
  }
  std::string saved;
  std::filesystem::path savedCwd;
};

TEST_F(PathTest, FindsOnlyExecutableFilesInAbsoluteFolders) {
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "other");
  WriteScript(dir / "bin/tool", "exit 0\n");
  WriteWholeFile(dir / "other/tool", "not executable");
  WriteScript(dir / "other/tool2", "exit 0\n");

  setenv("PATH", (dir / "other" + ":" + dir / "bin").c_str(), 1);
  EXPECT_EQ(plat::FindProgramOnPath("tool"), dir / "bin/tool");
  EXPECT_EQ(plat::FindProgramOnPath("tool2"), dir / "other/tool2");
  EXPECT_EQ(plat::FindProgramOnPath("absent"), "");
  EXPECT_EQ(plat::FindProgramOnPath("bin/tool"), "");
  EXPECT_EQ(plat::FindProgramOnPath(""), "");

  // A relative entry would depend on the current folder: never used.
  setenv("PATH", "bin:.", 1);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  EXPECT_EQ(plat::FindProgramOnPath("tool"), "");
}

TEST_F(SpawnTest, LaunchDetachedTellsSuccessFailureAndStillRunning) {
  WriteScript(dir / "ok", "exit 0\n");
  WriteScript(dir / "fails", "exit 4\n");
  WhenReleased("stays", "exit 0");
  WriteScript(dir / "args", "printf '%s|' \"$@\" > \"$0.out\"\n");
  struct Case {
    std::vector<std::string> args;
    std::chrono::milliseconds wait;
    plat::LaunchOutcome outcome;
    int exitCode;  // -1: did not end within the wait, or did not start
  } cases[] = {
      {{dir / "ok"}, 120s, plat::LaunchOutcome::Succeeded, 0},
      {{dir / "fails"}, 120s, plat::LaunchOutcome::Failed, 4},
      {{dir / "stays"}, 100ms, plat::LaunchOutcome::StillRunning, -1},
      {{dir / "missing"}, 0ms, plat::LaunchOutcome::Failed, -1},
      {{"ok"}, 0ms, plat::LaunchOutcome::Failed, -1},  // not a full path
      {{}, 0ms, plat::LaunchOutcome::Failed, -1},
      {{dir / "args", "-x", "a b"}, 120s, plat::LaunchOutcome::Succeeded, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(plat::LaunchDetached(c.args, c.wait), c.outcome);
    int exitCode = 99;
    EXPECT_EQ(plat::LaunchDetached(c.args, c.wait, &exitCode), c.outcome);
    EXPECT_EQ(exitCode, c.exitCode);
  }
  EXPECT_EQ(ReadWholeFile(dir / "args.out"), "-x|a b|");
  Release();
}

TEST_F(SpawnTest, TheVerdictComesHoweverLongTheProgramTakes) {
  const std::pair<const char*, plat::LaunchOutcome> cases[] = {
      {"exit 0", plat::LaunchOutcome::Succeeded},
      {"exit 4", plat::LaunchOutcome::Failed},
  };
  for (const auto& [then, outcome] : cases) {
    SCOPED_TRACE(then);
    std::filesystem::remove(release);
    WhenReleased("slow", then);
    plat::DetachedProgram program = plat::StartDetached({dir / "slow"});
    EXPECT_EQ(program.Poll(), std::nullopt);
    EXPECT_FALSE(program.VerdictIn(0ms));
    Release();
    // Waited for, the verdict is left to be taken.
    EXPECT_TRUE(program.VerdictIn(120s));
    int exitCode = -1;
    EXPECT_EQ(VerdictOf(program, &exitCode), outcome);
    EXPECT_EQ(exitCode, outcome == plat::LaunchOutcome::Succeeded ? 0 : 4);
    // Once in, the verdict stays.
    program.StopListening();
    EXPECT_EQ(program.Poll(), outcome);
  }
}

TEST_F(SpawnTest, ProgramsStartWithPlainSignalHandlingWhateverThisProgramSetUp) {
  // A toolkit may ignore SIGPIPE or block signals in this program; neither
  // must reach the programs it starts. The started shell reads its own masks
  // with built-ins only: a child of it would read them while the shell holds
  // every signal blocked around its fork.
  WriteScript(dir / "signals",
              "exec < /proc/$$/status > \"$0.out\"\n"
              "while read -r key value; do\n"
              "  case $key in SigBlk:|SigIgn:) echo \"$value\" ;; esac\n"
              "done\n");
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previous), 0);
  sigset_t blocked, saved;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &saved), 0);

  const auto started = plat::SpawnProcess(dir / "signals", {"signals"}, dir.Path());
  const int spawnedExit = started.pid > 0 ? WaitForExit(started.pid) : -1;
  const std::string spawned = ReadWholeFile(dir / "signals.out");
  std::filesystem::remove(dir / "signals.out");
  plat::DetachedProgram program = plat::StartDetached({dir / "signals"});
  const auto launched = VerdictOf(program);
  const std::string detached = ReadWholeFile(dir / "signals.out");

  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  sigaction(SIGPIPE, &previous, nullptr);

  EXPECT_EQ(spawnedExit, 0);
  EXPECT_EQ(launched, plat::LaunchOutcome::Succeeded);
  for (const std::string& masks : {spawned, detached}) {
    SCOPED_TRACE(masks);
    // Two lines of hexadecimal masks: blocked, then ignored signals.
    std::istringstream in(masks);
    std::string blockedMask, ignoredMask;
    ASSERT_TRUE(in >> blockedMask >> ignoredMask);
    EXPECT_EQ(std::stoull(blockedMask, nullptr, 16) >> (SIGUSR1 - 1) & 1, 0u);
    EXPECT_EQ(std::stoull(ignoredMask, nullptr, 16) >> (SIGPIPE - 1) & 1, 0u);
  }
}

TEST_F(SpawnTest, LaunchDetachedLeavesNoChildBehind) {
  WhenReleased("stays", "exit 0");
  ASSERT_EQ(plat::LaunchDetached({dir / "stays"}, 0ms), plat::LaunchOutcome::StillRunning);
  // The program runs on, but it is not this process's child to collect.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  Release();
}

TEST_F(SpawnTest, WhatAProgramNobodyListensToLeftIsRemovedWhenItEnds) {
  WhenReleased("program", "exit 0");
  for (const bool listened : {true, false}) {
    SCOPED_TRACE(listened ? "listened to" : "let run alone");
    std::filesystem::remove(release);
    const std::string folder = dir / (std::string("left-") + (listened ? "listened" : "alone"));
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "/copy.jpg", "x");
    const int held = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const plat::AfterLateExit after{{folder + "/copy.jpg", folder}, held};
    plat::DetachedProgram program = plat::StartDetached({dir / "program"}, &after);
    close(held);
    const int other = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    if (listened) {
      Release();
      // Its verdict heard: what it left is the listener's to keep.
      EXPECT_EQ(VerdictOf(program), plat::LaunchOutcome::Succeeded);
      EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
      close(other);
      EXPECT_TRUE(std::filesystem::exists(folder + "/copy.jpg"));
      continue;
    }
    program.StopListening();
    EXPECT_EQ(program.Poll(), plat::LaunchOutcome::StillRunning);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);  // its watcher holds it
    close(other);
    EXPECT_TRUE(std::filesystem::exists(folder + "/copy.jpg"));
    Release();
    for (int i = 0; i < 12000 && std::filesystem::exists(folder); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
}

// The descriptors this process has open (not the one that lists them).
std::set<int> OpenDescriptors() {
  std::set<int> fds;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    fds.insert(std::stoi(entry.path().filename().string()));
  std::erase_if(fds, [](int fd) { return fcntl(fd, F_GETFD) < 0; });
  return fds;
}

TEST_F(SpawnTest, WhatIsLeftGoesWhenTheVerdictIsNotTakenWhateverTheMoment) {
  // A listener that ends without reading the verdict: about when the program
  // ends, or with the verdict come and waiting to be read.
  WhenReleased("program", "exit 0");
  const int kUnread = -1;
  for (const int delayMs : {0, 1, 3, 10, kUnread}) {
    SCOPED_TRACE(delayMs);
    std::filesystem::remove(release);
    const std::string folder = dir / ("left-" + std::to_string(delayMs));
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "/copy.jpg", "x");
    const pid_t listener = fork();
    ASSERT_GE(listener, 0);
    if (listener == 0) {
      const int held = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (held < 0 || flock(held, LOCK_EX) != 0) _exit(1);
      const plat::AfterLateExit after{{folder + "/copy.jpg", folder}, held};
      const std::set<int> before = OpenDescriptors();
      plat::DetachedProgram program = plat::StartDetached({dir / "program"}, &after);
      close(held);
      int report = -1;
      for (int fd : OpenDescriptors())
        if (!before.count(fd)) report = fd;
      Release();
      if (delayMs == kUnread) {
        pollfd p{report, POLLIN, 0};
        if (poll(&p, 1, 120000) != 1) _exit(2);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      }
      // Ends with the verdict unread: nothing closes or reads it first.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(listener, &status, 0), listener);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int i = 0; i < 12000 && std::filesystem::exists(folder); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
}

TEST_F(SpawnTest, TheWatcherOfAProgramHoldsNoFilesOfThisOne) {
  // The watcher may outlive this program; a file of it held open (say, its
  // display connection) would outlive it too.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);  // inheritable
  WhenReleased("stays", "exit 0");
  WriteWholeFile(dir / "copy", "x");
  const plat::AfterLateExit after{{dir / "copy"}, -1};
  ASSERT_EQ(plat::LaunchDetached({dir / "stays"}, 0ms, nullptr, &after), plat::LaunchOutcome::StillRunning);
  close(ends[1]);
  pollfd p{ends[0], POLLIN, 0};
  // The end of the pipe, once the starting processes have closed their
  // copies, however loaded the machine: nobody else writes to it.
  ASSERT_EQ(poll(&p, 1, 120000), 1);
  char c;
  EXPECT_EQ(read(ends[0], &c, 1), 0);
  close(ends[0]);
  Release();
}

TEST_F(SpawnTest, AVariableSetForThisProgramAloneIsNotHandedOn) {
  // Every way of starting a program is tried in a process of its own, as
  // the setting lasts as long as the program that made it.
  WriteScript(dir / "env", "printf '%s' \"${PM_OWN_SETTING-unset}\" > \"$1\"\n");
  for (const std::string before : {"unset", "7"}) {
    SCOPED_TRACE(before);
    EXPECT_EXIT(
        {
          if (before == "unset")
            unsetenv("PM_OWN_SETTING");
          else
            setenv("PM_OWN_SETTING", before.c_str(), 1);
          plat::SetOwnEnvironment("PM_OWN_SETTING", "0");
          bool ok = std::getenv("PM_OWN_SETTING") == std::string("0");
          const auto started = plat::SpawnProcess(dir / "env", {"env", dir / "spawned"}, dir.Path());
          ok = ok && started.pid > 0 && WaitForExit(started.pid) == 0;
          ok = ok &&
               plat::LaunchDetached({dir / "env", dir / "detached"}, 120s) == plat::LaunchOutcome::Succeeded;
          ok = ok && plat::ProgramOutput({dir / "env", dir / "asked"}, 120s).has_value();
          std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    for (const char* way : {"spawned", "detached", "asked"})
      EXPECT_EQ(ReadWholeFile(dir / way), before) << way;
  }
}

}  // namespace
