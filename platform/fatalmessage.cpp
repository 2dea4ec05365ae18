#include "platform/fatalmessage.h"

#include <SDL.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdlvideo.h"

extern char** environ;

namespace plat {

namespace {

// Carries the text to the box process; set only in that process's
// environment.
constexpr char MessageVariable[] = "PELLMOOR_FATAL_MESSAGE";
constexpr std::size_t MaxTextLength = 1000;
// Environment entries passed on to the box process; more are left out.
constexpr std::size_t MaxEnvironment = 1024;

// In the box process, before the program's own start-up: shows the box its
// parent asked for and ends.
__attribute__((constructor)) void ShowParentsFatalMessage() {
  const char* text = std::getenv(MessageVariable);
  if (!text) return;
  const char* program = program_invocation_short_name;
  const std::string title = std::string(program && *program ? program : "The program") + " cannot go on";
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text, nullptr);
  _exit(0);
}

}  // namespace

bool IsUnattendedRun() {
  const char* value = std::getenv("PELLMOOR_UNATTENDED");
  return value && *value && std::strcmp(value, "0") != 0;
}

void ShowFatalMessage(const char* text) {
  if (!text || IsUnattendedRun() || !sdl::HasDesktop()) return;
  // Static: after a fault the allocator's lock may be held.
  static char variable[sizeof MessageVariable + 1 + MaxTextLength];
  static char* environment[MaxEnvironment + 2];
  std::size_t length = std::strlen(text);
  if (length > MaxTextLength) length = MaxTextLength;
  std::memcpy(variable, MessageVariable, sizeof MessageVariable - 1);
  variable[sizeof MessageVariable - 1] = '=';
  std::memcpy(variable + sizeof MessageVariable, text, length);
  variable[sizeof MessageVariable + length] = '\0';
  std::size_t count = 0;
  environment[count++] = variable;
  for (char** entry = environ; entry && *entry && count <= MaxEnvironment; ++entry) {
    if (std::strncmp(*entry, MessageVariable, sizeof MessageVariable - 1) != 0) environment[count++] = *entry;
  }
  environment[count] = nullptr;
  char* arguments[] = {program_invocation_name, nullptr};
  pid_t box = 0;
  // posix_spawn, not fork: it runs no fork handlers, which would take locks
  // a fault may have left held.
  posix_spawn(&box, "/proc/self/exe", nullptr, nullptr, arguments, environment);
}

}  // namespace plat
