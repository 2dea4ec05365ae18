#include "Src/winmain.h"

#include <fstream>
#include <ostream>

#include "Src/SignIn/signin.h"
#include "Src/blitfont.h"
#include "Src/cmdline.h"
#include "Src/eventdispatcher.h"
#include "Src/faultline.h"
#include "Src/frameclock.h"
#include "Src/loadbar.h"
#include "Src/mechanic.h"
#include "Src/screens.h"
#include "Src/startup.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "base/hardwareex.h"
#include "base/tstring.h"
#include "engine/enginefatal.h"
#include "engine/renderdevice.h"
#include "platform/closedpipes.h"
#include "platform/displayloss.h"
#include "platform/fatalmessage.h"
#include "platform/faults.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/processend.h"
#include "platform/scancodes.h"
#include "platform/terminaterequests.h"

namespace {

std::filebuf LogFile;

// Messages handled on one pass of the main loop before a frame may run.
constexpr int MessagesPerPass = 5;

// The screenshot key; the scan-code table names only the keys the platform
// itself needs.
constexpr int ScanP = 0x19;

constexpr char LogName[] = "Output.log";

// Emptied, then only ever appended to: a fault's line is appended from
// outside these streams (platform/faults.h) and must not be written over. A
// log that cannot be opened loses its lines; the game runs all the same.
void OpenLog() {
  if (LogFile.open(LogName, std::ios::out | std::ios::trunc | std::ios::binary)) LogFile.close();
  LogFile.open(LogName, std::ios::app | std::ios::binary);
}

// Handles up to MessagesPerPass waiting messages, stopping at the quit
// request.
void HandleMessages() {
  plat::Message message;
  for (int i = 0; i < MessagesPerPass; ++i) {
    if (i > 0 && !plat::PeekMessage(message, false)) break;
    if (!plat::GetMessage(message)) return;
    plat::DispatchMessage(message);
  }
}

// Set once the game has begun to leave: the leaving save has started, or the
// main loop is over without one (the sign-in screen's Exit).
bool Leaving = false;

// The player leaving by Alt+F4 or the window's close: the mechanic's profile
// is kept, a developer's too.
void SaveOnLeaving() {
  Leaving = true;
  if (CurrentMechanic) CurrentMechanic->SaveOutsideJob();
}

// The display went away under the game (the X server ended, a remote session
// dropped): nothing can be shown or asked any more. The mechanic is kept as
// leaving keeps it, unless the game is leaving already, and the fatal line
// says what happened and ends the game.
void LeaveWithoutDisplay() {
  if (!Leaving) SaveOnLeaving();
  FatalLog->Begin("Src\\winmain", __LINE__).Append("Lost the connection to the display.").End();
}

// One frame; false when the player left by Alt+F4.
bool RunFrame() {
  EventDispatcher.PumpFrame();
  if (ShowFPS) DrawFrameRateOverlay();
  if (AllowScreenshots && plat::IsKeyDown(ScanP)) VideoSystem->TakeScreenshot();
  if (plat::IsKeyDown(plat::ScanAlt) && plat::IsKeyDown(plat::ScanF4)) {
    SaveOnLeaving();
    return false;
  }
  return true;
}

int RunGame() {
  InstallHardwareExceptionTranslator();
  OpenLog();
  plat::SetFaultEnding(LogName, FormatFaultReport, kExitHardwareFault);
  plat::WatchTerminateRequests();
  plat::SetTerminateEnding(LogName);
  plat::IgnoreClosedPipes();
  EngineLogStream = &FatalStream;
  CreateDebugger(GameLogOutput);
  if (!ParseCommandLine()) return kExitNormal;
  plat::SetDisplayLostHandler(LeaveWithoutDisplay);
  // Lives to the end of the entry: the last thing shut-down lets go of.
  TLoadBar loadBar(LoadBarRect);
  if (!RunStartUp(loadBar)) return kExitNoDirect3D;
  InfoLog->Begin("Src\\winmain", __LINE__).Append("Entering main loop..").End();
  RunMainLoop();
  Leaving = true;
  RunShutDown();
  return kExitNormal;
}

// Gives the display back and ends the game. The fault's handler has written
// its line to the log and started its box already, before anything here
// could allocate or wait on a lock the fault holds (inside the allocator,
// say), and its alarm ends the game should this get stuck all the same. The
// frames between the entry and the fault were abandoned, so nothing else is
// torn down, and the fault may have struck inside SDL or X with their locks
// held: the display is let go of without a call into them.
[[noreturn]] void ReportHardwareException() {
  plat::AbandonDisplay();
  // A device left broken by the fault must not keep the game from ending.
  if (VideoSystem && VideoSystem->GetDevice())
    plat::RunGuarded([] { VideoSystem->GetDevice()->Close(); }, nullptr);
  plat::EndProcessNow(kExitHardwareFault);
}

}  // namespace

std::ostream InfoStream(&LogFile);
std::ostream FatalStream(&LogFile);

int WinMain(void*, void*, char*, int) {
  try {
    return RunTranslated(RunGame);
  } catch (const THardwareEx&) {
    ReportHardwareException();
  }
}

// A frame runs only on a pass that finds no message waiting. No frame cap and
// no sleep.
void RunMainLoop() {
  while (!GameEnding()) {
    plat::Message message;
    if (plat::PeekMessage(message, false)) {
      HandleMessages();
    } else if (!RunFrame()) {
      return;
    }
  }
  // The sign-in screen's Exit leaves the profile as that screen left it; a
  // closed window keeps the mechanic as Alt+F4 does.
  if (plat::QuitRequested()) SaveOnLeaving();
}

void GameLogOutput(int level, TDebugger* log) {
  if (level == 1) {
    FatalStream << "FATAL ERROR: " << log->line << '\n';
    FatalStream.flush();
    plat::ShowFatalMessage(log->line);
    plat::EndProcessNow(kExitFatalLog);
  }
  if (level == 0) {
    InfoStream << log->line << '\n';
    InfoStream.flush();
  }
  InfoStream.flush();
}

void DrawFrameRateOverlay() {
  const float fps = 1.0f / FrameClock.realFrameTime;
  if (fps > 60.0f) return;
  TString text;
  text.Format("%4.2f", static_cast<double>(fps));
  StandardFont->DrawText(text, TRect(0, 0, 640, 480), kAlignRight, kAlignBottom, kGlyphOpaque, kDrawBoth);
}
