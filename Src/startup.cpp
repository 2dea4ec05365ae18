#include "Src/startup.h"

#include <cstdlib>

#include "Src/blitfont.h"
#include "Src/cmdline.h"
#include "Src/eventdispatcher.h"
#include "Src/fixfont.h"
#include "Src/frameclock.h"
#include "Src/resourcer.h"
#include "Src/sysdiags.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "platform/clock.h"
#include "platform/screensaver.h"

namespace {

TDebugger& Info(int line) { return InfoLog->Begin("Src\\startup", line); }

// Software mode failures end the program through the fatal log, so false
// only ever means the Direct3D mode asked for alone did not open.
bool OpenVideoMode() {
  switch (VideoMode) {
    case 0:
      VideoSystem->OpenSoftwareMode();
      return true;
    case 1:
      return VideoSystem->OpenDirect3DMode();
    default:
      if (!VideoSystem->OpenDirect3DMode()) VideoSystem->OpenSoftwareMode();
      return true;
  }
}

}  // namespace

bool RunStartUp() {
  RunSystemDiagnostics();
  std::srand(plat::NowMs());

  CreateVideoSystem();
  if (!OpenVideoMode()) return false;

  plat::SuppressScreenSaver(true);
  StartFrameClock();

  LoadBlitFonts();
  EventDispatcher.pointer.LoadImages();
  LoadFixedFonts();

  Resourcer.DetachUnused();
  return true;
}

void RunShutDown() {
  Info(__LINE__).Append("Gracefully exited main loop.").End();
  Info(__LINE__).Append("Cleaning up..").End();

  DestroyVideoSystem();

  Info(__LINE__).Append("UnRefing all resources..").End();
  Resourcer.UnrefAll();
  Info(__LINE__).Append("Detaching all resources..").End();
  Resourcer.DetachUnused();

  DeleteFixedFonts();
  DeleteBlitFonts();

  Info(__LINE__).Append("Gracefully exiting program.").End();
  RestoreSystemSettings();
}

void RestoreSystemSettings() { plat::SuppressScreenSaver(false); }
