#include "Src/winmain.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "Src/SignIn/signin.h"
#include "Src/blitfont.h"
#include "Src/cmdline.h"
#include "Src/eventdispatcher.h"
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
#include "platform/fatalmessage.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/scancodes.h"

namespace {

std::filebuf LogFile;

// Messages handled on one pass of the main loop before a frame may run.
constexpr int MessagesPerPass = 5;

// The screenshot key; the scan-code table names only the keys the platform
// itself needs.
constexpr int ScanP = 0x19;

// A log that cannot be opened loses its lines; the game runs all the same.
void OpenLog() { LogFile.open("Output.log", std::ios::out | std::ios::trunc | std::ios::binary); }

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

// The player leaving by Alt+F4 or the window's close: the mechanic's profile
// is kept, a developer's too.
void SaveOnLeaving() {
  if (CurrentMechanic) CurrentMechanic->SaveOutsideJob();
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
  EngineLogStream = &FatalStream;
  CreateDebugger(GameLogOutput);
  if (!ParseCommandLine()) return kExitNormal;
  // Lives to the end of the entry: the last thing shut-down lets go of.
  TLoadBar loadBar(LoadBarRect);
  if (!RunStartUp(loadBar)) return kExitNoDirect3D;
  InfoLog->Begin("Src\\winmain", __LINE__).Append("Entering main loop..").End();
  RunMainLoop();
  RunShutDown();
  return kExitNormal;
}

// Gives the display back and says what happened. The frames between the
// entry and the fault were abandoned, so nothing else is torn down; the
// screen saver is let go, as the program is about to end.
int ReportHardwareException(const THardwareEx& fault) {
  if (VideoSystem && VideoSystem->GetDevice()) VideoSystem->GetDevice()->Close();
  RestoreSystemSettings();
  std::ostringstream line;
  line << "FATAL ERROR: Exception [\"" << fault.text << "\" Address: " << std::hex
       << reinterpret_cast<std::uintptr_t>(fault.address) << "]";
  FatalStream << line.str() << '\n';
  FatalStream.flush();
  plat::ShowFatalMessage(line.str().c_str());
  return kExitHardwareFault;
}

}  // namespace

std::ostream InfoStream(&LogFile);
std::ostream FatalStream(&LogFile);

int WinMain(void*, void*, char*, int) {
  try {
    return RunTranslated(RunGame);
  } catch (const THardwareEx& fault) {
    return ReportHardwareException(fault);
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
    // The log is written first: a player who never answers the box still
    // finds the line.
    plat::ShowFatalMessage(log->line);
    std::exit(kExitFatalLog);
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
