#include "platform/fatalmessage.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

#include "platform/displayfeed.h"
#include "platform/sdlvideo.h"

namespace plat {

bool CanShowFatalMessage() {
  const char* driver = sdl::VideoActive() ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
  if (!driver) return true;
  return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

std::string FatalMessageTitle() {
  const char* program = program_invocation_short_name;
  return std::string(program && *program ? program : "The program") + " cannot go on";
}

void ShowFatalMessage(const char* text) {
  if (!CanShowFatalMessage()) return;
  displayfeed::ReleaseWindow();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, FatalMessageTitle().c_str(), text, nullptr);
}

}  // namespace plat
