#include "installer_ext/execcmd.h"

#include <chrono>

#include "platform/shellopen.h"

namespace {

// How long the installer waits for the desktop's verdict. Desktop openers
// answer within a second; without a desktop session xdg-open runs the viewer
// itself and never answers, and the installer must not hang on it.
constexpr std::chrono::milliseconds kVerdictWait{5000};

}  // namespace

extern "C" std::int32_t ExecCmd(std::uint64_t /*window*/, std::int32_t* /*value*/, const char* path) {
  if (!path) return 1;
  return plat::ShellOpenFile(path, kVerdictWait) ? 0 : 1;
}
