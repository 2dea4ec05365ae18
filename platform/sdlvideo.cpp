#include "platform/sdlvideo.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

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

// SDL loads Xlib itself, by its soname; the handler goes into that same
// library, without this one linking it.
void WatchXConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  if (auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
    set(OnXConnectionLost);
}

}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) { State().lostHandler = handler; }

bool IsDisplayLost() { return State().lost; }

void AbandonDisplay() { LetGo(); }

namespace sdl {

bool EnsureVideo(std::string* why) {
  auto& video = State();
  if (video.gone) {
    if (why) *why = "the display is gone";
    return false;
  }
  if (video.started) return true;
  // SDL would otherwise switch the screen saver off as soon as it starts; the
  // program decides that itself (platform/screensaver.h).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A click on the window while another program has the focus is a click,
  // as on any desktop: SDL would drop the one that brings the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  video.started = true;
  WatchXConnection();
  return true;
}

bool VideoActive() { return State().started && !State().gone; }

}  // namespace sdl

}  // namespace plat
