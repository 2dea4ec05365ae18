// The game's entry as its own process, with what a test needs to play into
// it that the game program cannot take from outside:
//   entry_probe altf4 <game words...>   the player presses Alt+F4 after a while
//   entry_probe fault <game words...>   a message whose handling faults
//   entry_probe threadfault <game words...>  a message whose handling starts
//                                       a thread that faults, and waits for it
//   entry_probe allocfault <game words...>   a message whose handling damages
//                                       the C library's heap and faults inside
//                                       its malloc, with the heap's lock held
//   entry_probe abort <game words...>   a message whose handling aborts
//   entry_probe threaddoublefree <game words...>  a message whose handling
//                                       starts a thread that frees a block
//                                       twice, on which the C library aborts
//   entry_probe block <game words...>   a message whose handling waits in a
//                                       call that never returns, once it has
//                                       written "Blocked.txt"
//   entry_probe quit <game words...>    the first message handled asks the
//                                       program to quit, as closing the window
//                                       does; "QuitAtSplash.txt" says whether
//                                       the splash was up then
//   entry_probe leavelost <game words...>  Alt+F4 as with altf4, and as the
//                                       shut-down is about to close the
//                                       display, the X server whose process id
//                                       PROBE_X_SERVER_PID holds is ended
// The game words follow the program name on the command line, as the game
// program's own would. The probe writes "ScreenSaver.txt": whether the screen
// saver was held off while the game ran (when the main loop handled the
// probe's first message), and when the entry returns, whether it is held off
// after, as "<during> <after>".

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "Src/splash.h"
#include "Src/winmain.h"
#include "base/debugger.h"
#include "platform/clock.h"
#include "platform/commandline.h"
#include "platform/messagequeue.h"
#include "platform/scancodes.h"
#include "platform/screensaver.h"
#include "platform/scriptedinput.h"
#include "platform/windowlist.h"

// The C library's own allocator. In the sanitizer build malloc is the
// sanitizer's, and these still reach the C library's heap: the fault strikes
// inside its malloc there too, though the program's own allocations after it
// (the thrown exception) then go to the sanitizer's allocator and do not wait
// on the lock the fault left held.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void __libc_free(void* block);

namespace {

constexpr std::uint32_t RecordMessage = plat::MsgUser + 1;
constexpr std::uint32_t FaultMessage = plat::MsgUser + 2;
constexpr std::uint32_t QuitMessage = plat::MsgUser + 3;
constexpr std::uint32_t ThreadFaultMessage = plat::MsgUser + 4;
constexpr std::uint32_t AllocatorFaultMessage = plat::MsgUser + 5;
constexpr std::uint32_t AbortMessage = plat::MsgUser + 6;
constexpr std::uint32_t ThreadDoubleFreeMessage = plat::MsgUser + 7;
constexpr std::uint32_t BlockMessage = plat::MsgUser + 8;

volatile int* volatile NullTarget = nullptr;

bool EndXServerOnLeaving = false;

TDebugOutput GameOutput = nullptr;

// Ends the X server once the shut-down has deleted the last screen (the
// line before the display closes), and waits until its connections are gone.
void EndXServerBeforeTheDisplayCloses(int level, TDebugger* log) {
  if (level == 0 && std::strcmp(log->line, " deleting WorkShop") == 0) {
    const char* pid = std::getenv("PROBE_X_SERVER_PID");
    if (pid) {
      const int server = std::atoi(pid);
      kill(server, SIGKILL);
      // Its parent (the test) reaps it; until then it is a zombie, whose
      // sockets are closed.
      const std::string stat = "/proc/" + std::to_string(server) + "/stat";
      for (int i = 0; i < 2000; ++i) {
        std::string word;
        std::ifstream in(stat);
        in >> word >> word >> word;
        if (!in || word == "Z") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }
  GameOutput(level, log);
}

// Out of the sanitizer's sight, so that the store reaches the processor.
__attribute__((noinline, no_sanitize("undefined"))) void StoreThrough(volatile int* target) { *target = 1; }

// The per-thread cache of small blocks emptied, so that whatever the program
// allocates after the fault (the exception it throws) needs the heap's lock,
// as it does whenever that cache has no block of the size. Then a free block
// too large for the cache goes to the heap's unsorted list (the block after
// it, in use, keeps it from merging with the heap's top); its link back,
// overwritten with an address nothing is mapped at, is followed by the next
// malloc that walks that list, with the heap's lock held. The size is one no
// other free block is likely to fit exactly, so that the walk gets to it. The
// heap takes its lock only once the process has had a second thread.
__attribute__((noinline, no_sanitize("address", "undefined"))) void FaultInsideMalloc() {
  std::thread([] {}).join();
  constexpr std::size_t CachedSizes = 1024, BlocksCachedPerSize = 7;
  for (std::size_t size = 16; size <= CachedSizes; size += 16)
    for (std::size_t i = 0; i <= BlocksCachedPerSize; ++i) (void)__libc_malloc(size);
  constexpr std::size_t Size = 0x1234;
  auto* block = static_cast<volatile std::uintptr_t*>(__libc_malloc(Size));
  void* next = __libc_malloc(Size);
  __libc_free(const_cast<std::uintptr_t*>(block));
  block[1] = 0x10;
  __libc_free(__libc_malloc(Size));
  __libc_free(next);
}

// The C library's own heap, whose check finds the second free (the sanitizer's
// would report it its own way).
__attribute__((noinline, no_sanitize("address"))) void FreeTwice() {
  void* block = __libc_malloc(40);
  __libc_free(block);
  __libc_free(block);
}

// A read of a pipe that nobody writes to: the call never returns, and a
// signal that lands in it does not end it.
void WaitForEver() {
  int ends[2];
  if (pipe(ends) != 0) return;
  std::ofstream("Blocked.txt") << "1";
  char byte = 0;
  for (;;) (void)read(ends[0], &byte, 1);
}

std::intptr_t ProbeProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
  if (message == RecordMessage || message == FaultMessage || message == ThreadFaultMessage ||
      message == AllocatorFaultMessage || message == AbortMessage || message == ThreadDoubleFreeMessage) {
    std::ofstream("ScreenSaver.txt") << plat::IsScreenSaverSuppressed();
  }
  if (message == RecordMessage && EndXServerOnLeaving && !GameOutput) {
    GameOutput = DebugOutputCallback;
    DebugOutputCallback = EndXServerBeforeTheDisplayCloses;
  }
  if (message == FaultMessage) StoreThrough(NullTarget);
  if (message == ThreadFaultMessage) std::thread([] { StoreThrough(NullTarget); }).join();
  if (message == AllocatorFaultMessage) FaultInsideMalloc();
  if (message == AbortMessage) std::abort();
  if (message == ThreadDoubleFreeMessage) std::thread(FreeTwice).join();
  if (message == BlockMessage) WaitForEver();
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
  EndXServerOnLeaving = std::strcmp(argv[1], "leavelost") == 0;
  if (std::strcmp(argv[1], "altf4") == 0 || EndXServerOnLeaving) {
    plat::PostMessage(window, RecordMessage, 0, 0);
    // Late enough for the start-up to be over and frames to have run.
    const std::uint32_t at = plat::NowMs() + 500;
    plat::ScriptKeyDown(at, plat::ScanAlt);
    plat::ScriptKeyDown(at, plat::ScanF4);
  } else if (std::strcmp(argv[1], "fault") == 0) {
    plat::PostMessage(window, FaultMessage, 0, 0);
  } else if (std::strcmp(argv[1], "threadfault") == 0) {
    plat::PostMessage(window, ThreadFaultMessage, 0, 0);
  } else if (std::strcmp(argv[1], "allocfault") == 0) {
    plat::PostMessage(window, AllocatorFaultMessage, 0, 0);
  } else if (std::strcmp(argv[1], "abort") == 0) {
    plat::PostMessage(window, AbortMessage, 0, 0);
  } else if (std::strcmp(argv[1], "threaddoublefree") == 0) {
    plat::PostMessage(window, ThreadDoubleFreeMessage, 0, 0);
  } else if (std::strcmp(argv[1], "block") == 0) {
    plat::PostMessage(window, BlockMessage, 0, 0);
  } else if (std::strcmp(argv[1], "quit") == 0) {
    plat::PostMessage(window, QuitMessage, 0, 0);
  } else {
    return 64;
  }
  const int exitCode = WinMain(nullptr, nullptr, nullptr, 1);
  std::ofstream("ScreenSaver.txt", std::ios::app) << ' ' << plat::IsScreenSaverSuppressed();
  return exitCode;
}
