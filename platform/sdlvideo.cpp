#include "platform/sdlvideo.h"

#include <SDL.h>

#include "platform/displayfeed.h"
#include "platform/screensaver.h"

namespace plat::sdl {

namespace {

// Stops SDL's video at process exit, after the window and the screen-saver
// switch have been given back.
struct Video {
  bool active = false;

  ~Video() {
    if (!active) return;
    SuppressScreenSaver(false);
    displayfeed::ReleaseWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Video& TheVideo() {
  static Video video;
  return video;
}

}  // namespace

bool EnsureVideo(std::string* why) {
  auto& video = TheVideo();
  if (video.active) return true;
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
  video.active = true;
  return true;
}

bool VideoActive() { return TheVideo().active; }

}  // namespace plat::sdl
