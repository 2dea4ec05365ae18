// The job reader's fuzz seeds (fuzz/corpus/job_reader/) are made here with
// the game's own writers. PELLMOOR_WRITE_JOB_SEEDS=1 writes them; every run
// checks that the corpus holds exactly these bytes, that each seed is small,
// and that ok- seeds give jobs and bad- seeds none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Src/seed_check.h"
#include "job_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace jobtest;
using Bytes = std::vector<std::uint8_t>;

// Builds each fuzz seed in memory with the game's own tag writer, and counts the jobs the game
// loads from a seed's bytes.
class JobSeeds : public JobWorld {
 protected:
  // Writes to a scratch file in the test folder under the given file kind (a job file by default).
  // The writer's scope ends before the file is reopened, so all its bytes are there to read back
  // whole.
  Bytes Written(const std::function<void(TTagWriter&)>& body, int kind = JOBFILE.GetId()) {
    const std::string path = folder / "seed.bin";
    {
      TTagWriter writer;
      writer.Open(TString(path.c_str()), kind);
      body(writer);
      EXPECT_TRUE(writer.Close());
    }
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::vector<TCorpusSeed> Seeds() {
    // Uses both condition kinds (part and region), at start and at completion, across three
    // phases, plus extra legal-modes and car-colour tags.
    const TJobSpec story{
        .id = 3,
        .fee = 320.0f,
        .phases = {Phase(0, "My hood rattles.", 0), Phase(1, "Any news?", 1), Phase(2, "Thanks!", 0)},
        .start = {Stat(0, kHood, 0), Stat(1, 3, -1)},
        .complete = {Stat(0, kHood, 3), Stat(1, 2, 2)},
        .more = [](TTagWriter& w) {
          // Four mode flags are written as one raw legal-modes tag.
          const std::int32_t modes[4] = {1, 1, 0, 1};
          w.WriteRaw(JOB_LEGALMODES.GetId(), modes, sizeof modes);
          WriteVector3(w, JOB_CARCOLOR.GetId(), TVector3(0.9f, 0.1f, 0.1f));
        }};
    // Another model and a single phase, so the two jobs in one file differ.
    const TJobSpec plain{.id = 4, .model = kEasyModel, .fee = 80.0f, .phases = {Phase(0, "Paint it.", 5)}};
    const TKitImage red = Solid(0, 0, 255, 2), blue = Solid(255, 0, 0, 3);
    // Two jobs followed by two phase images in the same file.
    const Bytes twoJobs = Written([&](TTagWriter& w) {
      WriteJob(w, story);
      WriteJob(w, plain);
      WriteBitmap(w, JOBPHASEIMAGE.GetId(), red);
      WriteBitmap(w, JOBPHASEIMAGE.GetId(), blue);
    });
    // The first half of the two-job file, cut mid-stream. As a bad- seed it must give no jobs.
    Bytes truncated = twoJobs;
    truncated.resize(truncated.size() / 2);
    return {
        {"ok-two-jobs.jpk", twoJobs},
        {"ok-car-bitmap.jpk", Written([&](TTagWriter& w) {
           WriteJob(w, {.id = 9, .more = [&](TTagWriter& j) {
                          WriteBitmap(j, JOB_CARBITMAP.GetId(), blue);
                          j.WriteInt(JOB_ALLOWCUSTOMPARTS.GetId(), 0);
                        }});
         })},
        {"ok-odd-keys.jpk", Written([&](TTagWriter& w) {
           // Unusual but loadable keys: a high id, a condition of 17, six mode flags where the
           // story job has four, a two-byte colour and an illegal-part flag.
           WriteJob(w, {.id = 5000});
           WriteJob(w, {.id = 12, .start = {Stat(0, kDoor, 17)}, .more = [](TTagWriter& j) {
                          const std::int32_t modes[6] = {0, 0, 1, 0, 1, 1};
                          j.WriteRaw(JOB_LEGALMODES.GetId(), modes, sizeof modes);
                          j.WriteRaw(JOB_CARCOLOR.GetId(), "ab", 2);
                          j.WriteInt(JOB_ILLEGALPART.GetId(), 1);
                        }});
         })},
        {"bad-truncated.jpk", truncated},
        {"bad-decal-pack.jpk", Written([&](TTagWriter& w) { WriteJob(w, plain); }, DECALFILE.GetId())},
    };
  }

  // How many jobs the game loads from the bytes.
  unsigned int JobsIn(const Bytes& bytes) {
    // Jobs already loaded are deleted first, so the count covers only this file. Loading each
    // job's phase images also runs the image-reading code over the seed.
    WriteWholeFile(folder / "Data/Jobs/seed.jpk", std::string(bytes.begin(), bytes.end()));
    DeleteAllJobs();
    LoadJobFile("seed.jpk");
    for (TJob* job : AllJobs) job->LoadPhaseImages();
    return AllJobs.GetCount();
  }
};

// JobsIn is the counter the check uses to tell ok- seeds, which give jobs, from bad- seeds, which
// give none.
TEST_F(JobSeeds, TheCorpusHoldsTheSeedsTheWritersMake) {
  CheckSeedCorpus(JOB_SEED_FOLDER, "PELLMOOR_WRITE_JOB_SEEDS", Seeds(), 2048,
                  [this](const Bytes& bytes) { return JobsIn(bytes); });
}

}  // namespace
