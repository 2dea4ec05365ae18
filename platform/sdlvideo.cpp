#include "platform/sdlvideo.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/displayfeed.h"
#include "platform/displayloss.h"
#include "platform/processend.h"

namespace plat {

namespace {

struct VideoState {
  bool started = false;
  // Lost or let go of: nothing may call into SDL's video or X any more.
  bool gone = false;
  bool lost = false;
  // SDL found no display and fell back to a headless driver nobody chose.
  bool noDisplay = false;
  DisplayLostHandler lostHandler = nullptr;
};

VideoState& State() {
  static VideoState state;
  return state;
}

void LetGo() {
  State().gone = true;
  displayfeed::ForgetWindow();
}

// Xlib calls this when the connection to the X server breaks, from inside
// whatever X call found it; had it returned, Xlib would call exit(), whose
// exit handlers would reach into the dead connection again.
int OnXConnectionLost(void* /*display*/) {
  State().lost = true;
  LetGo();
  if (State().lostHandler) State().lostHandler();
  std::fputs("The display was lost.\n", stderr);
  EndProcessNow(1);
}

// SDL loads Xlib itself, by its soname, and connects inside its video
// start; the handler goes into that same library before then, so that a
// server ending at any moment after the connection is a lost display, and
// without this library linking Xlib.
void WatchXConnection() {
  static void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
  if (!xlib) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
    set(OnXConnectionLost);
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Why SDL could open no display of the desktop and fell back to a headless
// driver.
std::string NoDisplayReason() {
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    return "DISPLAY is not set, so there is no display to open a window on";
  const char* name = IsSet("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY");
  return std::string("the display \"") + name + "\" does not answer";
}

}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) { State().lostHandler = handler; }

bool IsDisplayLost() { return State().lost; }

void AbandonDisplay() { LetGo(); }

namespace sdl {

bool IsHeadlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                    std::strcmp(driver, "evdev") == 0);
}

bool EnsureVideo(std::string* why) {
  auto& video = State();
  if (video.gone) {
    if (why) *why = "the display is gone";
    return false;
  }
  if (video.noDisplay) {
    if (why) *why = NoDisplayReason();
    return false;
  }
  if (video.started) return true;
  // SDL would otherwise switch the screen saver off as soon as it starts; the
  // program decides that itself (platform/screensaver.h).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A click on the window while another program has the focus is a click,
  // as on any desktop: SDL would drop the one that brings the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  WatchXConnection();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  // Without a desktop to connect to, SDL falls back to drawing off screen,
  // where a game would run unseen: only a run that asked for such a driver
  // (the tests) gets one.
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (IsHeadlessDriver(SDL_GetCurrentVideoDriver()) && !(chosen && *chosen)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video.noDisplay = true;
    if (why) *why = NoDisplayReason();
    return false;
  }
  video.started = true;
  return true;
}

bool VideoActive() { return State().started && !State().gone; }

bool FoundNoDisplay() { return State().noDisplay; }

}  // namespace sdl

}  // namespace plat
