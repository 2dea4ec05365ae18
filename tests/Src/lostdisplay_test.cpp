// The game on a real X server that goes away under it, and a fault with a
// player there to see the box: however it ends, it ends at once with its
// exit code and a line in "Output.log", and a lost display keeps the
// mechanic as leaving would.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Src/entry_fixture.h"
#include "Src/winmain.h"
#include "Src/xserver.h"

namespace {

// The fatal line, after the place in the source it names.
bool IsLostLine(const std::string& line) {
  return line.starts_with("FATAL ERROR: ") && line.ends_with(" Lost the connection to the display.");
}
const std::string SaveLine = "Saving Mechanic \"CarDev\" to Disk: Data\\Mechanics\\666.mek";

std::size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The running processes whose environment holds a variable that begins so.
std::vector<int> ProcessesWithEnvironment(const std::string& start) {
  std::vector<int> found;
  for (const auto& process : std::filesystem::directory_iterator("/proc")) {
    const std::string name = process.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(process.path() / "environ", std::ios::binary);
    for (std::string variable; std::getline(in, variable, '\0');) {
      if (variable.rfind(start, 0) == 0) found.push_back(std::stoi(name));
    }
  }
  return found;
}

class OnAnXServer : public GameEntry {
 protected:
  void SetUp() override { MakeGameFolder(); }

  // Starts the program on the server, in a player's run or an unattended
  // one; -1 when the server or the program did not start.
  int StartOn(const TXServer& server, const std::vector<std::string>& args, bool attended = false) {
    EXPECT_FALSE(server.Display().empty()) << "Xvfb did not start";
    if (server.Display().empty()) return -1;
    TEnvironmentSetting display("DISPLAY", server.Display().c_str());
    TEnvironmentSetting driver("SDL_VIDEODRIVER", "x11");
    TEnvironmentSetting unattended("PELLMOOR_UNATTENDED", attended ? nullptr : "1");
    TEnvironmentSetting serverPid("PROBE_X_SERVER_PID", std::to_string(server.Pid()).c_str());
    return Start(args);
  }

  // Waits until the game's main loop runs; false when it ended before.
  static bool WaitForMainLoop(int pid) {
    const std::optional<int> code = WaitFor(pid, [] { return HasLine(LogLines(), "Entering main loop.."); });
    EXPECT_FALSE(code) << "ended early with " << *code;
    return !code;
  }

  TNoLeakCheck noLeakCheck;
};

// At the sign-in screen nobody is signed in and nothing is saved; in the
// workshop the developer's mechanic is kept, as leaving keeps it.
TEST_F(OnAnXServer, ADisplayLostWhileTheGameRunsEndsItWithTheFatalLine) {
  const struct {
    const char* where;
    std::vector<std::string> words;
    bool saved;
  } cases[] = {
      {"the sign-in screen", {}, false},
      {"the workshop", {"-CarID", "1"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    std::filesystem::remove_all("Data/Mechanics");
    std::filesystem::remove("Output.log");
    TXServer server;
    std::vector<std::string> args = {PELLMOOR_PROGRAM_PATH, "-Vid", "soft", "-MustBeHere"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const int pid = StartOn(server, args);
    if (pid < 0 || !WaitForMainLoop(pid)) continue;
    server.End();
    EXPECT_EQ(WaitForExit(pid), kExitFatalLog);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(IsLostLine(lines.back())) << lines.back();
    EXPECT_EQ(Count(lines, SaveLine), c.saved ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists("Data/Mechanics/666.mek"), c.saved);
    EXPECT_FALSE(HasLine(lines, "Gracefully exited main loop."));
  }
}

// The server ends as the shut-down is about to close the display, after the
// leaving save: the game ends with the fatal line, and saves nothing more.
TEST_F(OnAnXServer, ADisplayLostWhileTheGameLeavesEndsItWithTheFatalLine) {
  TXServer server;
  const int pid =
      StartOn(server, {ENTRY_PROBE_PATH, "leavelost", "-Vid", "soft", "-MustBeHere", "-CarID", "1"});
  ASSERT_GE(pid, 0);
  EXPECT_EQ(WaitForExit(pid), kExitFatalLog);
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(IsLostLine(lines.back())) << lines.back();
  EXPECT_EQ(Count(lines, SaveLine), 1u);
  EXPECT_TRUE(std::filesystem::exists("Data/Mechanics/666.mek"));
  EXPECT_TRUE(HasLine(lines, " deleting WorkShop"));
  EXPECT_FALSE(HasLine(lines, "Gracefully exiting program."));
}

// With a player there, the box comes from a fresh process, which waits for
// the player while the game has ended already with its exit code.
TEST_F(OnAnXServer, AFaultEndsTheGameAtOnceAndLeavesTheBoxToAProcessOfItsOwn) {
  TXServer server;
  const int pid = StartOn(server, {ENTRY_PROBE_PATH, "fault", "-Vid", "soft", "-MustBeHere"}, true);
  ASSERT_GE(pid, 0);
  EXPECT_EQ(WaitForExit(pid), kExitHardwareFault);
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("FATAL ERROR: Exception [\"access violation\" Address: ", 0), 0u)
      << lines.back();
  // SDL may show the box from a child of its own.
  const std::vector<int> boxes = ProcessesWithEnvironment("PELLMOOR_FATAL_MESSAGE=" + lines.back());
  EXPECT_FALSE(boxes.empty()) << "no box process";
  for (int box : boxes) kill(box, SIGKILL);
}

}  // namespace
