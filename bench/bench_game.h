// The game folder the benchmarks run in, and the debugger's fatal handler
// they share. Needs TARNLIT_PLUGIN_PATH, the built driver, defined by the
// bench target.

#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/debugger.h"

namespace bench {

// Only a fatal line is shown; it ends the run, as a benchmark cannot go on.
inline void Quiet(int level, TDebugger* log) {
  if (level == 1) {
    std::fprintf(stderr, "FATAL ERROR: %s\n", log->line);
    std::exit(4);
  }
}

// A game folder in a temporary place holding the driver, made the current
// folder for its lifetime; each benchmark adds its own data to "Data".
class TBenchFolder {
 public:
  explicit TBenchFolder(const std::string& name) {
    path_ = std::filesystem::temp_directory_path() / ("pellmoor-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_ / "Data");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    std::filesystem::copy_file(TARNLIT_PLUGIN_PATH, "Data/Tarnlit.vd",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~TBenchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace bench
