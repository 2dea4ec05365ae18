#include "installer_ext/execcmd.h"

#include <chrono>

#include "platform/shellopen.h"

namespace {

// How long the installer waits for the opener's verdict. An opener that
// fails gives up within seconds (well within a minute on a busy machine), and
// one that succeeds on a desktop returns as soon as the viewer is started;
// only an opener that runs the viewer itself (no desktop session) is still
// running after this long, and then the file is open. The installer must
// not hang on it for longer.
constexpr std::chrono::milliseconds kVerdictWait{60000};

}  // namespace

extern "C" std::int32_t ExecCmd(std::uint64_t /*window*/, std::int32_t* /*value*/, const char* path) {
  if (!path) return 1;
  return plat::ShellOpenFile(path, kVerdictWait) ? 0 : 1;
}
