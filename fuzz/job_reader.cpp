// The job file reader over arbitrary bytes: the file is loaded as the game
// loads its job files, and every job is then put to work without a car:
// its phases cycled, its phase pictures read back from the same file, its
// completion judged.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"

namespace {

// A data folder of our own for the whole run, made the working folder so
// that the game's relative "Data\Jobs\" paths land in it; removed at exit.
struct TFuzzDataFolder {
  std::filesystem::path path;
  std::filesystem::path previous;

  TFuzzDataFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("pm-fuzz-jobs-" + std::to_string(rd()));
      if (std::filesystem::create_directory(candidate)) path = candidate;
    }
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path / "Data" / "Jobs", ec);
    previous = std::filesystem::current_path(ec);
    std::filesystem::current_path(path, ec);
  }
  ~TFuzzDataFolder() {
    std::error_code ec;
    if (path.empty()) return;
    std::filesystem::current_path(previous, ec);
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TFuzzDataFolder folder;
  if (folder.path.empty()) return 0;
  {
    std::ofstream out(folder.path / "Data" / "Jobs" / "fuzz.jpk", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  LoadJobFile("fuzz.jpk");
  for (TJob* job : AllJobs) {
    if (!job) continue;
    const int phases = static_cast<int>(job->phases.GetCount());
    for (int type = -1; type <= 3; ++type) {
      for (int n = 0; n <= phases && n < 64; ++n) job->NextPhase(type);
    }
    job->LoadPhaseImages();
    job->IsComplete();
    FindJob(job->id);
  }
  DeleteAllJobs();
  return 0;
}
