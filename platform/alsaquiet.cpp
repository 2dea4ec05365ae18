#include "platform/alsaquiet.h"

#include <dlfcn.h>

namespace plat::sdl {

namespace {

// ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler, bound at run
// time: SDL loads the library itself, and the platform does not link it.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                              ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void DropError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
  [[maybe_unused]] static const bool quiet = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(DropError) == 0;
  }();
}

}  // namespace plat::sdl
