#include "installer_ext/execcmd.h"

#include <chrono>

#include "platform/shellopen.h"

namespace {

// The installer's thread waits for the opener's verdict, which comes the
// moment the opener ends: at once on a desktop, which hands the file to its
// viewer. A failing opener gives up only once it has tried every way it
// knows, which takes a busy machine a quarter of a minute; an opener still
// running after this long is showing the file itself (no desktop session),
// and the installer is let go with success.
constexpr std::chrono::milliseconds kVerdictWait{60000};

}  // namespace

extern "C" std::int32_t ExecCmd(std::uint64_t /*window*/, std::int32_t* /*value*/, const char* path) {
  if (!path) return 1;
  return plat::ShellOpenFile(path, kVerdictWait) ? 0 : 1;
}
