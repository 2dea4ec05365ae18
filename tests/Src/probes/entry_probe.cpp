// The game's entry as its own process, with what a test needs to play into
// it that the game program cannot take from outside:
//   entry_probe altf4 <game words...>   the player presses Alt+F4 after a while
//   entry_probe fault <game words...>   a message whose handling faults
//   entry_probe quit <game words...>    the first message handled asks the
//                                       program to quit, as closing the window
//                                       does; "QuitAtSplash.txt" says whether
//                                       the splash was up then
// The game words follow the program name on the command line, as the game
// program's own would. Afterwards the probe writes "ScreenSaver.txt": whether
// the screen saver was held off while the game ran (when the main loop
// handled the probe's first message) and after the entry returned, as
// "<during> <after>".

#include <cstring>
#include <fstream>
#include <string>

#include "Src/splash.h"
#include "Src/winmain.h"
#include "platform/clock.h"
#include "platform/commandline.h"
#include "platform/messagequeue.h"
#include "platform/scancodes.h"
#include "platform/screensaver.h"
#include "platform/scriptedinput.h"
#include "platform/windowlist.h"

namespace {

constexpr std::uint32_t RecordMessage = plat::MsgUser + 1;
constexpr std::uint32_t FaultMessage = plat::MsgUser + 2;
constexpr std::uint32_t QuitMessage = plat::MsgUser + 3;

volatile int* volatile NullTarget = nullptr;

bool SuppressedWhileRunning = false;

// Out of the sanitizer's sight, so that the store reaches the processor.
__attribute__((noinline, no_sanitize("undefined"))) void StoreThrough(volatile int* target) { *target = 1; }

std::intptr_t ProbeProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
  if (message == RecordMessage || message == FaultMessage) {
    SuppressedWhileRunning = plat::IsScreenSaverSuppressed();
  }
  if (message == FaultMessage) StoreThrough(NullTarget);
  if (message == QuitMessage) {
    std::ofstream("QuitAtSplash.txt") << (Splash != nullptr);
    plat::RequestQuit(0);
  }
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  std::string commandLine = "Pellmoor";
  for (int i = 2; i < argc; ++i) commandLine += std::string(" ") + argv[i];
  plat::RecordCommandLine(commandLine);

  plat::RegisterWindowClass("EntryProbe", ProbeProc);
  const plat::WindowHandle window = plat::CreateWindow("EntryProbe", "probe");
  if (std::strcmp(argv[1], "altf4") == 0) {
    plat::PostMessage(window, RecordMessage, 0, 0);
    // Late enough for the start-up to be over and frames to have run.
    const std::uint32_t at = plat::NowMs() + 500;
    plat::ScriptKeyDown(at, plat::ScanAlt);
    plat::ScriptKeyDown(at, plat::ScanF4);
  } else if (std::strcmp(argv[1], "fault") == 0) {
    plat::PostMessage(window, FaultMessage, 0, 0);
  } else if (std::strcmp(argv[1], "quit") == 0) {
    plat::PostMessage(window, QuitMessage, 0, 0);
  } else {
    return 64;
  }
  const int exitCode = WinMain(nullptr, nullptr, nullptr, 1);
  std::ofstream("ScreenSaver.txt") << SuppressedWhileRunning << ' ' << plat::IsScreenSaverSuppressed();
  return exitCode;
}
