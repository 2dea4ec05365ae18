#include "platform/screensaver.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdlvideo.h"

namespace plat {

namespace {

bool suppressed = false;
bool exitHookInstalled = false;

void RestoreAtExit() { SuppressScreenSaver(false); }

}  // namespace

bool SuppressScreenSaver(bool suppress) {
  bool previous = suppressed;
  if (suppress == suppressed) return previous;
  if (suppress) {
    if (!sdl::EnsureVideo(nullptr)) return previous;
    if (!exitHookInstalled) exitHookInstalled = std::atexit(RestoreAtExit) == 0;
    SDL_DisableScreenSaver();
  } else if (sdl::VideoActive()) {
    SDL_EnableScreenSaver();
  }
  suppressed = suppress;
  return previous;
}

bool IsScreenSaverSuppressed() { return suppressed; }

}  // namespace plat
