// Two launcher programs: the second one reports to the first and ends
// without a dialog.
#include <gtest/gtest.h>

#include <csignal>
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

}  // namespace
