#pragma once
// The display's window as an X window, for tests that look at it through an
// X connection of their own. Include it last: it brings Xlib's macros.

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/displayfeed.h"

// 0 when the display has no window on an X server.
inline unsigned long DisplayXWindow() {
  SDL_Window* window = SDL_GetWindowFromID(plat::displayfeed::WindowId());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}
