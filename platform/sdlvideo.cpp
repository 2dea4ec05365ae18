#include "platform/sdlvideo.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/displayfeed.h"
#include "platform/displayloss.h"
#include "platform/errorcapture.h"
#include "platform/processend.h"

namespace plat {

namespace {

struct VideoState {
  bool started = false;
  // Lost or let go of: nothing may call into SDL's video or X any more.
  bool gone = false;
  bool lost = false;
  // SDL found no display and fell back to a headless driver nobody chose;
  // why, in words.
  bool noDisplay = false;
  std::string noDisplayReason;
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

// SDL loads Xlib itself, by its soname; this library reaches it the same
// way, without linking it.
void* Xlib() {
  static void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
  return xlib;
}

// SDL connects inside its video start; the handler goes into Xlib before
// then, so that a server ending at any moment after the connection is a lost
// display.
void WatchXConnection() {
  if (!Xlib()) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(Xlib(), "XSetIOErrorHandler")))
    set(OnXConnectionLost);
}

// Why the X server of the display refused a connection, as it said it; empty
// when it took one or did not answer. Xlib writes the server's words to the
// error output and returns no more than a failure.
std::string XRefusal(const char* display) {
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  auto openDisplay = Xlib() ? reinterpret_cast<OpenDisplay>(dlsym(Xlib(), "XOpenDisplay")) : nullptr;
  auto closeDisplay = Xlib() ? reinterpret_cast<CloseDisplay>(dlsym(Xlib(), "XCloseDisplay")) : nullptr;
  if (!openDisplay || !closeDisplay) return {};
  void* connection = nullptr;
  std::string said = CaptureErrorOutput([&] { connection = openDisplay(display); });
  if (connection) {
    closeDisplay(connection);
    return {};
  }
  while (!said.empty() && std::isspace(static_cast<unsigned char>(said.back()))) said.pop_back();
  return said;
}

// Why SDL could open no display of the desktop and fell back to a headless
// driver.
std::string NoDisplayReason() {
  const char* name = sdl::DesktopName();
  if (!name) return "DISPLAY is not set, so there is no display to open a window on";
  const std::string display = std::string("the display \"") + name + "\"";
  const char* x = std::getenv("DISPLAY");
  if (x && *x) {
    const std::string refusal = XRefusal(x);
    if (!refusal.empty()) return display + " refused the connection: " + refusal;
  }
  return display + " does not answer";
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
    if (why) *why = video.noDisplayReason;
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
    video.noDisplayReason = NoDisplayReason();
    if (why) *why = video.noDisplayReason;
    return false;
  }
  video.started = true;
  return true;
}

bool VideoActive() { return State().started && !State().gone; }

const char* DesktopName() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* name = std::getenv(variable);
    if (name && *name) return name;
  }
  return nullptr;
}

bool HasDesktop() {
  if (State().lost || State().noDisplay) return false;
  const char* driver = VideoActive() ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
  return !IsHeadlessDriver(driver) && DesktopName();
}

}  // namespace sdl

}  // namespace plat
