// The job file reader over arbitrary bytes: the file is loaded as the game
// loads its job files, and every job is then put to work without a car:
// its phases cycled, its phase pictures read back from the same file, its
// completion judged.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "fuzz/game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInGameFolder inside("jobs");
  std::filesystem::create_directories("Data/Jobs");
  std::ofstream("Data/Jobs/fuzz.jpk", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
