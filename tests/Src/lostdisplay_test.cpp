// The game on a real X server that goes away under it, or with no display
// to show it on, and a fault with a player there to see the box: however it
// ends, it ends at once with its exit code and a line in "Output.log", and a
// lost display keeps the mechanic as leaving would.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Src/entry_fixture.h"
#include "Src/winmain.h"
#include "Src/xserver.h"

namespace {

// The fatal line, after the place in the source it names.
bool IsLostLine(const std::string& line) {
  return line.starts_with("FATAL ERROR: ") && line.ends_with(" Lost the connection to the display.");
}
const std::string NoWindowLine = "FATAL ERROR: (Src\\videosys:142) Error opening software video mode";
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

std::string FileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game program, with its error output kept in "Errors.txt".
std::vector<std::string> GameKeepingErrors() {
  return {"/bin/sh", "-c",         "exec \"$0\" \"$@\" 2>Errors.txt", PELLMOOR_PROGRAM_PATH, "-Vid",
          "soft",    "-MustBeHere"};
}

// The processes started to show the box of a fatal line of "Output.log".
std::vector<int> Boxes(const std::string& fatalLine) {
  return ProcessesWithEnvironment("PELLMOOR_FATAL_MESSAGE=" +
                                  fatalLine.substr(std::string("FATAL ERROR: ").size()));
}

class OnAnXServer : public GameEntry {
 protected:
  void SetUp() override { MakeGameFolder(); }

  // Starts the program on the server, in a player's run or an unattended
  // one, with the video driver SDL is told to use or (null) the one it
  // picks; -1 when the server or the program did not start.
  int StartOn(const TXServer& server, const std::vector<std::string>& args, bool attended = false,
              const char* videoDriver = "x11") {
    EXPECT_FALSE(server.Display().empty()) << "Xvfb did not start";
    if (server.Display().empty()) return -1;
    TEnvironmentSetting display("DISPLAY", server.Display().c_str());
    TEnvironmentSetting driver("SDL_VIDEODRIVER", videoDriver);
    TEnvironmentSetting unattended("PELLMOOR_UNATTENDED", attended ? nullptr : "1");
    TEnvironmentSetting serverPid("PROBE_X_SERVER_PID", std::to_string(server.Pid()).c_str());
    return Start(args);
  }

  // The game with no display to show it on ends at once with the fatal line,
  // after the reason, which its error output says too, and with no box.
  static void ExpectNoDisplayEnding(int pid, const std::string& reason) {
    EXPECT_EQ(WaitForExit(pid), kExitFatalLog);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), NoWindowLine);
    EXPECT_EQ(lines[lines.size() - 2], "No video device: " + reason);
    EXPECT_NE(
        FileText("Errors.txt").find("Error opening software video mode: No video device: " + reason + "\n"),
        std::string::npos)
        << FileText("Errors.txt");
    EXPECT_TRUE(Boxes(lines.back()).empty()) << "a box process";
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

// The server ends at moments spread over the start-up, from the game's
// video start (just after "Opening video mode") to its first frames, with
// SDL left to pick its driver as in a player's run: each ends as a lost
// display does, never through Xlib's own ending, a fault or a box. (A server
// gone before the game connects is no display: the test below.)
TEST_F(OnAnXServer, ADisplayLostDuringTheStartUpEndsItAsALaterLossDoes) {
  using Clock = std::chrono::steady_clock;
  const auto videoOpening = [] { return HasLine(LogLines(), "Opening video mode: Software 8-bit"); };
  Clock::duration startUp{};
  {
    TXServer server;
    const int pid = StartOn(server, GameKeepingErrors(), true, nullptr);
    ASSERT_GE(pid, 0);
    ASSERT_FALSE(WaitFor(pid, videoOpening));
    const auto begun = Clock::now();
    ASSERT_TRUE(WaitForMainLoop(pid));
    startUp = Clock::now() - begun;
    kill(pid, SIGKILL);
    WaitForExit(pid);
  }
  constexpr int Moments = 8;
  int lost = 0;
  for (int moment = 1; moment <= Moments; ++moment) {
    SCOPED_TRACE(moment);
    std::filesystem::remove("Output.log");
    std::filesystem::remove("Errors.txt");
    TXServer server;
    const int pid = StartOn(server, GameKeepingErrors(), true, nullptr);
    if (pid < 0) continue;
    if (WaitFor(pid, videoOpening)) {
      ADD_FAILURE() << "ended before opening its video mode";
      continue;
    }
    std::this_thread::sleep_for(startUp * moment / Moments);
    server.End();
    EXPECT_EQ(WaitForExit(pid), kExitFatalLog);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    // Under a heavy load the first moment may still come before the game
    // connects.
    EXPECT_TRUE(IsLostLine(lines.back()) || lines.back() == NoWindowLine) << lines.back();
    if (IsLostLine(lines.back())) ++lost;
    EXPECT_EQ(FileText("Errors.txt").find("XIO"), std::string::npos) << FileText("Errors.txt");
    EXPECT_TRUE(Boxes(lines.back()).empty()) << "a box process";
  }
  EXPECT_GE(lost, Moments - 1);
}

// With no display to show it on, the game does not run unseen on a headless
// driver: it says why on its error output and in "Output.log" and ends at
// once, with no box. The server that ends as the game connects is stopped
// first, so that the game's connection waits for it.
TEST_F(OnAnXServer, WithNoDisplayToShowItOnTheGameSaysWhyAndEnds) {
  // Far above the numbers the servers of tests running meanwhile pick
  // (the lowest free ones), so that nothing serves it.
  const std::string deadDisplay = ":64999";
  const struct {
    const char* where;
    bool serverEndsAsTheGameConnects;
    const char* display;
    std::string reason;
  } cases[] = {
      {"DISPLAY not set", false, nullptr, "DISPLAY is not set, so there is no display to open a window on"},
      {"DISPLAY naming no server", false, deadDisplay.c_str(),
       "the display \"" + deadDisplay + "\" does not answer"},
      {"the server ending as the game connects", true, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    std::filesystem::remove("Output.log");
    std::filesystem::remove("Errors.txt");
    std::optional<TXServer> server;
    std::string reason = c.reason;
    std::optional<TEnvironmentSetting> display;
    if (c.serverEndsAsTheGameConnects) {
      server.emplace();
      ASSERT_FALSE(server->Display().empty()) << "Xvfb did not start";
      kill(server->Pid(), SIGSTOP);
      display.emplace("DISPLAY", server->Display().c_str());
      reason = "the display \"" + server->Display() + "\" does not answer";
    } else {
      display.emplace("DISPLAY", c.display);
    }
    TEnvironmentSetting wayland("WAYLAND_DISPLAY", nullptr);
    TEnvironmentSetting driver("SDL_VIDEODRIVER", nullptr);
    TEnvironmentSetting attended("PELLMOOR_UNATTENDED", nullptr);
    const int pid = Start(GameKeepingErrors());
    if (pid < 0) continue;
    if (server) {
      WaitFor(pid, [] { return HasLine(LogLines(), "Opening video mode: Software 8-bit"); });
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      server->End();
    }
    ExpectNoDisplayEnding(pid, reason);
  }
}

// An authority file of X's own format holding one cookie for every display
// (each length and the family big-endian).
void WriteCookieFile(const std::string& path, char cookie) {
  std::string bytes = "\xff\xff";  // any family and address
  for (const std::string& field :
       {std::string(), std::string(), std::string("MIT-MAGIC-COOKIE-1"), std::string(16, cookie)}) {
    bytes += static_cast<char>(field.size() >> 8);
    bytes += static_cast<char>(field.size() & 0xFF);
    bytes += field;
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// A server that answers and refuses the game (it asks for a cookie the game
// lacks or has wrong) is said to refuse it, in the server's words, and the
// game ends as it does with no display.
TEST_F(OnAnXServer, ADisplayThatRefusesTheGameIsSaidToRefuseIt) {
  const std::string serverCookies = std::filesystem::absolute("ServerCookies").string();
  const std::string gameCookies = std::filesystem::absolute("GameCookies").string();
  WriteCookieFile(serverCookies, '\x11');
  WriteCookieFile(gameCookies, '\x22');
  TXServer server({"-auth", serverCookies});
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  const struct {
    const char* how;
    std::string cookies;
    const char* said;
  } cases[] = {
      {"a wrong cookie", gameCookies, "Invalid MIT-MAGIC-COOKIE-1 key"},
      {"no cookie", std::filesystem::absolute("NoCookies").string(),
       "Authorization required, but no authorization protocol specified"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove("Output.log");
    std::filesystem::remove("Errors.txt");
    TEnvironmentSetting cookies("XAUTHORITY", c.cookies.c_str());
    TEnvironmentSetting display("DISPLAY", server.Display().c_str());
    TEnvironmentSetting wayland("WAYLAND_DISPLAY", nullptr);
    TEnvironmentSetting driver("SDL_VIDEODRIVER", nullptr);
    const int pid = Start(GameKeepingErrors());
    if (pid < 0) continue;
    ExpectNoDisplayEnding(pid, "the display \"" + server.Display() + "\" refused the connection: " + c.said);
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
// the player while the game has ended already with its exit code: after a
// fault on the game's thread, inside malloc with its lock held (the box is
// started before anything that could wait on that lock), and after an abort
// on the game's thread or on another.
TEST_F(OnAnXServer, AFaultEndsTheGameAtOnceAndLeavesTheBoxToAProcessOfItsOwn) {
  TXServer server;
  for (const char* where : {"fault", "allocfault", "abort", "threaddoublefree"}) {
    SCOPED_TRACE(where);
    std::filesystem::remove("Output.log");
    const int pid = StartOn(server, {ENTRY_PROBE_PATH, where, "-Vid", "soft", "-MustBeHere"}, true);
    ASSERT_GE(pid, 0);
    EXPECT_EQ(WaitForExit(pid), kExitHardwareFault);
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("FATAL ERROR: Exception [\"", 0), 0u) << lines.back();
    // SDL may show the box from a child of its own.
    const std::vector<int> boxes = ProcessesWithEnvironment("PELLMOOR_FATAL_MESSAGE=" + lines.back());
    EXPECT_FALSE(boxes.empty()) << "no box process";
    for (int box : boxes) kill(box, SIGKILL);
  }
}

// The game waits for an X server that was stopped while it connects, in a
// call that does not return: a request to end ends it all the same, by the
// signal, and its last line says which way.
TEST_F(OnAnXServer, ARequestToEndEndsAGameWaitingForTheDisplay) {
  const TUntakenRequest cases[] = {
      {"one request", {SIGTERM}},
      {"a second request", {SIGTERM, SIGINT}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove("Output.log");
    TXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    kill(server.Pid(), SIGSTOP);
    const int pid = StartOn(server, GameKeepingErrors(), false, nullptr);
    ASSERT_GE(pid, 0);
    ASSERT_FALSE(WaitFor(pid, [] { return HasLine(LogLines(), "Opening video mode: Software 8-bit"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ExpectEndedBy(pid, c);
  }
}

}  // namespace
