// The game folder the benchmarks run in, the debugger's fatal handler and
// the headless main they share. Needs TARNLIT_PLUGIN_PATH, the built driver,
// defined by the bench target.

#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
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

// The benchmarks' main: headless, the frames go to the display's memory,
// not to a window.
inline int RunHeadless(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
