#include "platform/fatalmessage.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/displayfeed.h"
#include "platform/sdlvideo.h"

namespace plat {

namespace {

bool IsHeadless() {
  const char* driver = sdl::VideoActive() ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

std::string Title() {
  const char* program = program_invocation_short_name;
  return std::string(program && *program ? program : "The program") + " cannot go on";
}

}  // namespace

void ShowFatalMessage(const char* text) {
  if (IsHeadless()) return;
  displayfeed::ReleaseWindow();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title().c_str(), text, nullptr);
}

}  // namespace plat
