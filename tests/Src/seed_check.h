#pragma once
// The check every game reader's fuzz seeds get. The seeds are made by a test
// with the game's own writers; with the named variable set they are written
// into the corpus. Every run checks that the corpus holds exactly these
// seeds, byte for byte, each under a size, and that the "ok-" seeds read as
// something and the "bad-" seeds as nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

struct TCorpusSeed {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// itemsIn says how many things the reader takes from a seed's bytes.
inline void CheckSeedCorpus(const std::filesystem::path& corpus, const char* writeVariable,
                            const std::vector<TCorpusSeed>& seeds, std::size_t sizeBelow,
                            const std::function<unsigned int(const std::vector<std::uint8_t>&)>& itemsIn) {
  const bool write = std::getenv(writeVariable) != nullptr;
  std::set<std::string> expected;
  for (const TCorpusSeed& seed : seeds) {
    EXPECT_LT(seed.bytes.size(), sizeBelow) << seed.name;
    expected.insert(seed.name);
    if (write) {
      std::filesystem::create_directories(corpus);
      std::ofstream out(corpus / seed.name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
      ASSERT_TRUE(out.good()) << seed.name;
    }
    std::ifstream in(corpus / seed.name, std::ios::binary);
    const std::vector<std::uint8_t> present((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    EXPECT_EQ(present, seed.bytes) << seed.name << ": write the seeds with " << writeVariable << "=1";
    if (seed.name.rfind("ok-", 0) == 0)
      EXPECT_GT(itemsIn(seed.bytes), 0u) << seed.name;
    else if (seed.name.rfind("bad-", 0) == 0)
      EXPECT_EQ(itemsIn(seed.bytes), 0u) << seed.name;
    else
      ADD_FAILURE() << seed.name << " is neither an ok- nor a bad- seed";
  }
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus << ": write it with " << writeVariable << "=1";
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    EXPECT_TRUE(expected.count(entry.path().filename().string()))
        << entry.path() << " is not a seed made here";
}
