/*
 * Tests the single-instance check. A TInstanceChecker over a folder takes a lock file there, and
 * when it is the first, its TInstanceBlock listens on a socket in the same folder. Later checkers
 * find the lock taken and knock on that socket, and the first picks up the knock with
 * TakeActivation. The tests cover the first and second launcher, a first launcher that never
 * answers, clean and killed ends, folders that cannot hold the socket, and how InstanceFolder
 * picks its folder.
 */
#include "launcher/instancecheck.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "common/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Polls TakeActivation every 5 ms until it succeeds or the limit passes. It always tries at least
// once, so a knock already waiting is taken even with a zero limit.
bool TakeActivationWithin(TInstanceBlock& block, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    if (block.TakeActivation()) return true;
    std::this_thread::sleep_for(5ms);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

class InstanceCheckTest : public ::testing::Test {
 protected:
  TempFolder dir;
  // The socket and lock sit in the test's temporary folder, where the tests check that they appear
  // and go.
  std::string sock = dir / "CInstanceChecker_MMF_Quillfen.sock";
  std::string lock = dir / "CInstanceChecker_MMF_Quillfen.lock";
};

TEST_F(InstanceCheckTest, TheFirstLauncherTakesTheBlockAndPublishesItsSocket) {
  TInstanceBlock first;
  EXPECT_FALSE(TInstanceChecker(first, dir.Path()).PreviousInstanceRunning());
  // A listen socket of 0 or more means this block listens.
  EXPECT_GE(first.ListenSocket(), 0);
  EXPECT_TRUE(std::filesystem::is_socket(sock));
  EXPECT_TRUE(std::filesystem::exists(lock));
  EXPECT_FALSE(first.TakeActivation());  // nobody has knocked yet
}

TEST_F(InstanceCheckTest, ASecondLauncherFindsTheFirstAndAsksItToComeToTheFront) {
  TInstanceBlock first, second;
  ASSERT_FALSE(TInstanceChecker(first, dir.Path()).PreviousInstanceRunning());

  TInstanceChecker checker(second, dir.Path());
  ASSERT_TRUE(checker.PreviousInstanceRunning());
  // A later checker's block does not listen, so its socket is -1.
  EXPECT_EQ(second.ListenSocket(), -1);
  checker.ActivatePreviousInstance();
  // The knock travels through the socket and may take time to arrive. The long limit keeps slow
  // machines from failing.
  EXPECT_TRUE(TakeActivationWithin(first, 30000ms));
  EXPECT_FALSE(first.TakeActivation());  // one knock, one activation
}

TEST_F(InstanceCheckTest, KnockingAtAFirstLauncherThatDoesNotAnswerNeverHangs) {
  // The first launcher takes no knock (as when it is hung), so its queue
  // fills up; later launchers still end at once. The child ends itself if
  // one of them waits.
  TInstanceBlock first;
  ASSERT_FALSE(TInstanceChecker(first, dir.Path()).PreviousInstanceRunning());
  // The loop runs in a child process. If a knock blocks, alarm(10) ends the child with a signal,
  // which fails the exit-code check instead of hanging the test.
  EXPECT_EXIT(
      {
        alarm(10);
        for (int i = 0; i < 50; ++i) {
          TInstanceBlock later;
          TInstanceChecker checker(later, dir.Path());
          // Exit code 1 means a later launcher wrongly saw no previous instance.
          if (!checker.PreviousInstanceRunning()) _exit(1);
          checker.ActivatePreviousInstance();
        }
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The first launcher still has at least one knock queued from the child.
  EXPECT_TRUE(first.TakeActivation());
}

TEST_F(InstanceCheckTest, AfterTheFirstHasEndedANewLauncherStartsNormally) {
  {
    TInstanceBlock first;
    ASSERT_FALSE(TInstanceChecker(first, dir.Path()).PreviousInstanceRunning());
  }
  // A clean end removes the socket file.
  EXPECT_FALSE(std::filesystem::exists(sock));
  TInstanceBlock next;
  EXPECT_FALSE(TInstanceChecker(next, dir.Path()).PreviousInstanceRunning());
  EXPECT_GE(next.ListenSocket(), 0);
}

TEST_F(InstanceCheckTest, ALauncherThatDiedReleasesTheBlockAndItsStaleSocketIsReplaced) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The child takes the block in its own process, reports through the pipe whether it was first,
  // then waits to be killed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TInstanceBlock block;
    const bool other = TInstanceChecker(block, dir.Path()).PreviousInstanceRunning();
    const char answer = other ? 'n' : 'y';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  ASSERT_EQ(answer, 'y');

  TInstanceBlock mine;
  // While the child lives, its lock makes this check see a previous instance.
  EXPECT_TRUE(TInstanceChecker(mine, dir.Path()).PreviousInstanceRunning());

  // Killed outright: no clean-up runs, its socket file stays behind.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(sock));

  TInstanceChecker checker(mine, dir.Path());
  // The killed process no longer holds the lock, so the same block with a new checker becomes the
  // first and listens in place of the stale socket.
  EXPECT_FALSE(checker.PreviousInstanceRunning());
  ASSERT_GE(mine.ListenSocket(), 0);

  TInstanceBlock later;
  TInstanceChecker laterChecker(later, dir.Path());
  ASSERT_TRUE(laterChecker.PreviousInstanceRunning());
  // A knock now reaches the new listener.
  laterChecker.ActivatePreviousInstance();
  EXPECT_TRUE(TakeActivationWithin(mine, 30000ms));
}

TEST_F(InstanceCheckTest, WithoutAUsableFolderTheLauncherRunsAsTheFirstWithoutASocket) {
  TInstanceBlock block;
  // An empty folder gives no listen socket, yet the launcher runs as the first.
  EXPECT_FALSE(TInstanceChecker(block, "").PreviousInstanceRunning());
  EXPECT_EQ(block.ListenSocket(), -1);

  // A socket path too long for the system: the lock is still taken.
  const std::string deep = dir / std::string(120, 'd');
  std::filesystem::create_directories(deep);
  TInstanceBlock first, second;
  EXPECT_FALSE(TInstanceChecker(first, deep).PreviousInstanceRunning());
  EXPECT_EQ(first.ListenSocket(), -1);
  TInstanceChecker checker(second, deep);
  EXPECT_TRUE(checker.PreviousInstanceRunning());
  checker.ActivatePreviousInstance();  // nobody to reach: nothing happens
}

TEST_F(InstanceCheckTest, TheRuntimeFolderComesFromXdgRuntimeDir) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Kept so the variable can be restored at the end.
  const std::string saved = old ? old : "";
  setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  EXPECT_EQ(InstanceFolder(), dir.Path());

  // Without it, a private folder of this user under /tmp.
  unsetenv("XDG_RUNTIME_DIR");
  const std::string fallback = InstanceFolder();
  // The fallback folder is named with the user's numeric id and has no group or other permissions.
  EXPECT_EQ(fallback, "/tmp/quillfen-" + std::to_string(getuid()));
  const auto perms = std::filesystem::status(fallback).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  // The variable is restored only if it was set; otherwise it stays unset, as before the test.
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace
