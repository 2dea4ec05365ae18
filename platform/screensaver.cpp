/*
 * One flag holds the state; SDL is called only on a change, and switching off skips SDL once video
 * is no longer active.
 */
#include "platform/screensaver.h"

#include <SDL.h>

#include "platform/sdlvideo.h"

namespace plat {

namespace {

bool suppressed = false;

}  // namespace

bool SuppressScreenSaver(bool suppress) {
  bool previous = suppressed;
  if (suppress == suppressed) return previous;
  if (suppress) {
    if (!sdl::EnsureVideo(nullptr)) return previous;
    SDL_DisableScreenSaver();
  } else if (sdl::VideoActive()) {
    SDL_EnableScreenSaver();
  }
  suppressed = suppress;
  return previous;
}

bool IsScreenSaverSuppressed() { return suppressed; }

}  // namespace plat
