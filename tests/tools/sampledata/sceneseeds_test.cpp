// Every room the sample data writes is one of the scene reader's fuzz seeds,
// so fuzzing starts from the scenes the game really loads. With
// PELLMOOR_WRITE_3DS_SEEDS set this writes the seeds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/max3ds/writer3ds.h"
#include "tools/sampledata/auctionart.h"
#include "tools/sampledata/junkyardart.h"
#include "tools/sampledata/roomscene.h"

namespace {

// Pairs a seed file name under fuzz/corpus/scene3ds with the function that builds the scene whose
// written bytes that file must hold.
struct TSceneSeed {
  const char* name;
  max3ds::TSceneDesc (*scene)();
};

class SceneSeedTest : public testing::TestWithParam<TSceneSeed> {};

TEST_P(SceneSeedTest, TheGeneratedRoomIsAmongTheSceneReadersFuzzSeeds) {
  const std::filesystem::path seed =
      std::filesystem::path(PELLMOOR_SOURCE_DIR) / "fuzz" / "corpus" / "scene3ds" / GetParam().name;
  // The bytes are written from a freshly built scene on every run, and the comparison below is
  // byte for byte, so any change to a scene or to the writer fails here until the seeds are
  // rewritten.
  const std::vector<std::uint8_t> bytes = max3ds::Write3ds(GetParam().scene());
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back below, so with the variable set the test compares the seed with
  // itself.
  if (std::getenv("PELLMOOR_WRITE_3DS_SEEDS"))
    std::ofstream(seed, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ifstream in(seed, std::ios::binary);
  // A seed that is absent reads as no bytes, so it fails the comparison rather than erroring.
  const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, bytes) << "run with PELLMOOR_WRITE_3DS_SEEDS=1";
}

INSTANTIATE_TEST_SUITE_P(Rooms, SceneSeedTest,
                         testing::Values(TSceneSeed{"ok-auction.3ds", sampledata::AuctionScene},
                                         TSceneSeed{"ok-carlot.3ds", sampledata::RoomScene},
                                         TSceneSeed{"ok-junkyard.3ds", sampledata::JunkYardScene}),
                         [](const testing::TestParamInfo<TSceneSeed>& info) {
                           // Strips the three-character "ok-" prefix and the four-character ".3ds"
                           // suffix: "ok-auction.3ds" has 14 characters, so substr(3, 7) gives
                           // "auction".
                           return std::string(info.param.name).substr(3, std::string(info.param.name).size() - 7);
                         });

}  // namespace
