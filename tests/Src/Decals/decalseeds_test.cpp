// The decal pack reader's fuzz seeds (fuzz/corpus/decal_pack/) are made here
// with the game's own writers. PELLMOOR_WRITE_DECAL_SEEDS=1 writes them;
// every run checks that the corpus holds exactly these bytes, that each seed
// is small, and that ok- seeds give decal types and bad- seeds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>

#include "Src/seed_check.h"
#include "common/temp_folder.h"
#include "decal_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace decaltest;

class DecalSeeds : public ::testing::Test {
 protected:
  DecalSeeds() { fs::create_directories(folder.Path() + "/Data/Decals"); }

  Bytes Written(const std::vector<TDecalType>& types, int kind = DECALFILE.GetId()) {
    const std::string path = folder / "seed.bin";
    {
      TTagWriter writer;
      writer.Open(TString(path.c_str()), kind);
      for (const TDecalType& type : types) WriteDecalType(writer, type);
      EXPECT_TRUE(writer.Close());
    }
    return ReadBytes(path);
  }

  std::vector<TCorpusSeed> Seeds() {
    const Bytes two =
        Written({{.id = 1, .name = "Flames", .colorType = 2, .copies = 3, .cost = 20.0f, .side = 4},
                 {.id = 2, .name = "Stripe", .colorType = 1, .copies = 6, .cost = 7.5f, .side = 3}});
    const Bytes truncated(two.begin(), two.end() - std::min<std::ptrdiff_t>(7, std::ssize(two)));
    return {
        {"ok-two-types.dpk", two},
        {"ok-defaults.dpk", Written({{.id = 12, .side = 2}})},
        {"bad-no-picture.dpk", Written({{.id = 3, .name = "Ghost", .copies = 0, .cost = -2.0f}})},
        {"bad-truncated.dpk", truncated},
        {"bad-job-file.dpk", Written({{.id = 4, .side = 1}}, JOBFILE.GetId())},
    };
  }

  // How many decal types the game loads from the bytes as its only pack.
  unsigned int TypesIn(const Bytes& bytes) {
    WriteWholeFile(folder / "Data/Decals/seed.dpk", std::string(bytes.begin(), bytes.end()));
    DeleteAllDecalData();
    LoadAllDecalData();
    return AllDecalData.GetCount();
  }

  WorkingFolder folder;
  TDecalLog log;
  TLoadedDecals loaded;
};

TEST_F(DecalSeeds, TheCorpusHoldsTheSeedsTheWritersMake) {
  CheckSeedCorpus(DECAL_SEED_FOLDER, "PELLMOOR_WRITE_DECAL_SEEDS", Seeds(), 2048,
                  [this](const Bytes& bytes) { return TypesIn(bytes); });
}

}  // namespace
