// Two launcher programs: the second one reports to the first and ends
// without a dialog.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "launcher/gui/launcher_fixture.h"
#include "launcher/instancecheck.h"
#include "platform/spawn.h"

namespace {

using namespace std::chrono_literals;

class InstanceProcessTest : public LauncherGuiTest {
 protected:
  // Runs the user-interface thread until the launcher process ends.
  std::optional<int> WaitForExit(int pid, std::chrono::milliseconds limit) {
    std::optional<int> code;
    RunUntil([&] { return (code = plat::PollExitCode(pid)).has_value(); }, limit);
    return code;
  }
  std::string sock = runtime + "/CInstanceChecker_MMF_Quillfen.sock";
};

TEST_F(InstanceProcessTest, ASecondLauncherAsksTheFirstToComeToTheFrontAndEnds) {
  TLauncherDlg first(App(), launcherFolder);
  ASSERT_TRUE(first.OnInitDialog());
  first.Show();
  ASSERT_TRUE(std::filesystem::is_socket(sock));

  const auto second = plat::SpawnProcess(QUILLFEN_PATH, {QUILLFEN_PATH}, dir.Path());
  ASSERT_GT(second.pid, 0);
  // It would still be showing its dialog if it had not found the first one.
  EXPECT_EQ(WaitForExit(second.pid, 30000ms), 0);
  RunFor(200ms);
  EXPECT_FALSE(App().InstanceBlock().TakeActivation());  // the first took the knock
  EXPECT_TRUE(first.IsShown());
}

TEST_F(InstanceProcessTest, TheFirstLauncherHoldsTheBlockWhileItRunsAndLosesItWhenItDies) {
  const auto first = plat::SpawnProcess(QUILLFEN_PATH, {QUILLFEN_PATH}, dir.Path());
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::is_socket(sock); }, 30000ms));

  TInstanceBlock block;
  TInstanceChecker checker(block, runtime);
  EXPECT_TRUE(checker.PreviousInstanceRunning());
  checker.ActivatePreviousInstance();
  RunFor(300ms);
  EXPECT_FALSE(plat::PollExitCode(first.pid));  // knocking does not end it

  kill(first.pid, SIGKILL);
  EXPECT_EQ(WaitForExit(first.pid, 10000ms), 128 + SIGKILL);
  TInstanceChecker after(block, runtime);
  EXPECT_FALSE(after.PreviousInstanceRunning());
  EXPECT_GE(block.ListenSocket(), 0);
}

TEST_F(InstanceProcessTest, AStartingLauncherRemovesTheMailCopiesOfEarlierRuns) {
  const std::string tmp = dir / "tmp";
  const std::string stale = tmp + "/Quillfen-mail-a1b2c3";
  const std::string held = tmp + "/Quillfen-mail-d4e5f6";  // a mail program still has it
  for (const std::string& folder : {stale, held}) {
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "/car.jpg", "JPEG bytes");
  }
  const int lock = open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);

  SetEnv("TMPDIR", tmp.c_str());
  const auto launcher = plat::SpawnProcess(QUILLFEN_PATH, {QUILLFEN_PATH}, dir.Path());
  ASSERT_GT(launcher.pid, 0);
  EXPECT_TRUE(RunUntil([&] { return !std::filesystem::exists(stale); }, 30000ms));
  EXPECT_TRUE(std::filesystem::exists(held + "/car.jpg"));
  close(lock);

  kill(launcher.pid, SIGKILL);
  EXPECT_EQ(WaitForExit(launcher.pid, 10000ms), 128 + SIGKILL);
}

}  // namespace
