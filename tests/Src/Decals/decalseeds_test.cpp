// The decal pack reader's fuzz seeds (fuzz/corpus/decal_pack/) are made here
// with the game's own writers. PELLMOOR_WRITE_DECAL_SEEDS=1 writes them;
// every run checks that the corpus holds exactly these bytes, that each seed
// is small, and that ok- seeds give decal types and bad- seeds none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "common/temp_folder.h"
#include "decal_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace decaltest;

struct TSeed {
  std::string name;
  Bytes bytes;
};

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

  std::vector<TSeed> Seeds() {
    const Bytes two =
        Written({{.id = 1, .name = "Flames", .colorType = 2, .copies = 3, .cost = 20.0f, .side = 4},
                 {.id = 2, .name = "Stripe", .colorType = 1, .copies = 6, .cost = 7.5f, .side = 3}});
    const Bytes truncated(two.begin(), two.end() - std::min<std::ptrdiff_t>(7, std::ssize(two)));
    return {
        {"ok-two-types.dpk", two},
        {"ok-defaults.dpk", Written({{.id = 12, .side = 2}})},
        {"ok-no-picture.dpk", Written({{.id = 3, .name = "Ghost", .copies = 0, .cost = -2.0f}})},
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
  const fs::path corpus = DECAL_SEED_FOLDER;
  const bool write = std::getenv("PELLMOOR_WRITE_DECAL_SEEDS") != nullptr;
  std::set<std::string> expected;
  for (const TSeed& seed : Seeds()) {
    EXPECT_LT(seed.bytes.size(), 2048u) << seed.name;
    expected.insert(seed.name);
    if (write) {
      fs::create_directories(corpus);
      WriteWholeFile((corpus / seed.name).string(), std::string(seed.bytes.begin(), seed.bytes.end()));
    }
    EXPECT_EQ(ReadBytes((corpus / seed.name).string()), seed.bytes)
        << seed.name << ": write the seeds with PELLMOOR_WRITE_DECAL_SEEDS=1";
    if (seed.name.rfind("ok-", 0) == 0) {
      EXPECT_GT(TypesIn(seed.bytes), 0u) << seed.name;
    } else {
      EXPECT_EQ(TypesIn(seed.bytes), 0u) << seed.name;
    }
  }
  for (const auto& entry : fs::directory_iterator(corpus))
    EXPECT_TRUE(expected.count(entry.path().filename().string()))
        << entry.path() << " is not a seed made here";
}

}  // namespace
